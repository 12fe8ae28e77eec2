// Duplicate Layer in windowless runs: the proposed name selected (typing replaces it),
// "New" with an empty document name making a document named by "As:" without history,
// the name field disabled while an open document is chosen, and "Artboard:" never
// opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_page_runs.h"
#include "support/dialog_run.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class DuplicateLayerSnapshot : public test::DialogPageRuns {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open_grey_page("duplicate-layer"));
        if (IsSkipped()) return;
        const test::DialogRun open = run({"layer.duplicate"});
        ASSERT_EQ(open.key("dialog"), "\"duplicate_layer\"");
        EXPECT_EQ(open.value("as"), "\"Background copy\"");
        EXPECT_EQ(open.value("destination"), "\"in\"");
        // The enabled fields: "As:", then the document box (the disabled ones are dimmed).
        const auto fields = test::whole_fields(test::probe_frame(open.picture).fields);
        ASSERT_EQ(fields.size(), 2u);
        const auto& box = fields[1];
        const double x = (box[0] + box[1]) / 2, y = (box[2] + box[3]) / 2, row = box[3] - box[2] + 8.0;
        document_box = "click:" + test::at(x, y);
        new_entry = "click:" + test::at(x, box[3] + 34.0);  // the second entry of the list
        artboard_box = "click:" + test::at(x, y + row);
        name_field = "click:" + test::at(x, y + 2 * row);
        // The Destination group's rows, below the "As:" field (whose caret a click ends).
        group_rows = std::to_string(int(box[1] - box[0] + 200)) + "x" + std::to_string(int(3 * row + 10)) + "+" +
                     std::to_string(int(box[0] - 100)) + "+" + std::to_string(int(box[2] - 5));
    }
    std::string document_box, new_entry, artboard_box, name_field, group_rows;
};

TEST_F(DuplicateLayerSnapshot, TypingReplacesTheProposedName) {
    EXPECT_EQ(run({"layer.duplicate", "type:Sky"}).value("as"), "\"Sky\"");
}

TEST_F(DuplicateLayerSnapshot, NewWithoutADocumentNameIsNamedByAs) {
    const test::DialogRun chosen = run({"layer.duplicate", document_box, new_entry});
    EXPECT_EQ(chosen.value("destination"), "\"New\"");
    const test::DialogRun r = run({"layer.duplicate", document_box, new_entry, "key:Enter"});
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("documents"), "2");
    EXPECT_EQ(r.key("document"), "\"Background copy\"");
    EXPECT_EQ(r.key("undo"), "[]");
}

TEST_F(DuplicateLayerSnapshot, TheNameFieldTakesNoTextWhileADocumentIsChosen) {
    const test::DialogRun r = run({"layer.duplicate", name_field, "type:zzz"});
    EXPECT_EQ(r.value("name"), "\"\"");
    // Enabled by "New" in the same place.
    EXPECT_EQ(run({"layer.duplicate", document_box, new_entry, name_field, "type:zzz"}).value("name"), "\"zzz\"");
}

TEST_F(DuplicateLayerSnapshot, TheArtboardBoxNeverOpens) {
    // Pointed at without a click, then clicked: the same picture (no list drops down).
    const test::DialogRun over = run({"layer.duplicate", "hover:" + artboard_box.substr(6)});
    const auto before = dir / "over.png", after = dir / "clicked.png";
    ASSERT_EQ(test::run_tool({"convert", over.picture.string(), "-crop", group_rows, "+repage", before.string()}).exit_code, 0);
    const test::DialogRun clicked = run({"layer.duplicate", artboard_box});
    EXPECT_EQ(clicked.key("dialog"), "\"duplicate_layer\"");
    EXPECT_EQ(clicked.key("dialog_values"), over.key("dialog_values"));
    ASSERT_EQ(test::run_tool({"convert", clicked.picture.string(), "-crop", group_rows, "+repage", after.string()}).exit_code, 0);
    EXPECT_EQ(test::differing_pixels(before, after), "0");
}

}  // namespace
}  // namespace orvane
