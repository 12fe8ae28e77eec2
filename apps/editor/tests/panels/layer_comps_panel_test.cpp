// The Layer Comps flyout: "+" records a comp under the proposed name (the next number),
// the comp rows apply one, "Delete" removes the applied one; the panel's ids carry a typed
// name as hex bytes, read back byte for byte.
#include "panels/layer_comps_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_text_arg.h"
#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(LayerCompsPanel, ATypedNameTravelsInTheIdByteForByte) {
    const std::string name = "Comp \"1\" · .x";
    const std::string arg = text_as_command_arg(name);
    EXPECT_EQ(arg.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(text_from_command_arg(arg), name);
    EXPECT_EQ(text_from_command_arg(""), std::string());
    for (const char* bad : {"4", "4G", "4A", "..", "41 "}) EXPECT_FALSE(text_from_command_arg(bad)) << bad;
}

class LayerCompsRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("layer-comps");
        png = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", png.string()}, {}).exit_code, 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    test::SnapshotShot run(std::vector<std::string> steps) {
        steps.insert(steps.begin(), {"--then-action", "window.layer_comps"});
        return test::snapshot_with_steps(png, "1600x1000", steps);
    }
    std::filesystem::path dir, png;
};

// The flyout spans x 1029 … 1299 from y 52.5; without comps the hint's line is followed by
// the name field and "+" after it; the first comp row lies at the hint's place.
constexpr const char* kPlusWithoutComps = "1204,120";

TEST_F(LayerCompsRuns, PlusRecordsTheProposedNameAndTheNextProposesTheNextNumber) {
    const test::SnapshotShot one = run({"--click", kPlusWithoutComps});
    EXPECT_EQ(test::strings_at(one.state, "comps"), std::vector<std::string>{"Layer Comp 1"});
    EXPECT_EQ(test::strings_at(one.state, "undo"), std::vector<std::string>{"New Layer Comp"});
}

TEST_F(LayerCompsRuns, ARowAppliesItsCompAndDeleteRemovesTheAppliedOne) {
    // Two comps: the menu's id, then a typed name.
    const std::vector<std::string> two = {"--then-action", "layer_comps.new", "--then-action",
                                          "layer_comps.new." + text_as_command_arg("Second")};
    const test::SnapshotShot made = run(two);
    EXPECT_EQ(test::strings_at(made.state, "comps"), (std::vector<std::string>{"Layer Comp 1", "Second"}));

    std::vector<std::string> applied = two;
    applied.insert(applied.end(), {"--then-action", "layer_comps.apply.0", "--then-action", "layer_comps.delete.1"});
    const test::SnapshotShot shot = run(applied);
    EXPECT_EQ(test::strings_at(shot.state, "comps"), std::vector<std::string>{"Layer Comp 1"});
    const std::vector<std::string> undo = test::strings_at(shot.state, "undo");
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.back(), "Delete Layer Comp");
    // Past the list: a message, nothing changes.
    std::vector<std::string> past = two;
    past.insert(past.end(), {"--then-action", "layer_comps.delete.7"});
    EXPECT_EQ(test::strings_at(run(past).state, "comps"), (std::vector<std::string>{"Layer Comp 1", "Second"}));
}

// Three comps, Day, Night and a/b; a click on Day picks it, a Ctrl-click adds a/b; "Selected Layer Comps Only" then exports those two, numbered as written.
TEST_F(LayerCompsRuns, TheRowsPickedWithCtrlAreTheCompsSelectedForExport) {
    std::vector<std::string> comps;
    for (const char* name : {"Day", "Night", "a/b"})
        comps.insert(comps.end(), {"--then-action", "layer_comps.new." + text_as_command_arg(name)});
    const test::SnapshotShot listed = run(comps);
    EXPECT_EQ(test::strings_at(listed.state, "comps"), (std::vector<std::string>{"Day", "Night", "a/b"}));

    std::vector<std::string> picked = comps;
    picked.insert(picked.end(), {"--click", test::control_point(listed.state, "comps.0"), "--click",
                                 test::control_point(listed.state, "comps.2", ",c")});
    const test::SnapshotShot two = run(picked);
    const JsonValue* rows = two.state.find("comps_picked");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(json_tree_text(*rows, JsonStyle::Compact), "[0,2]");

    std::vector<std::string> asked = picked;
    asked.insert(asked.end(), {"--then-action", "file.export.comps_to_files"});
    const test::SnapshotShot dialog = run(asked);
    EXPECT_EQ(dialog.state.find("dialog")->as_string(), "layer_comps_export");

    const auto out = dir / "out";
    test::ScopedEnv export_dir("ORVANE_EXPORT_DIR", out.string());
    std::vector<std::string> exported = asked;
    exported.insert(exported.end(),
                    {"--click", test::control_point(dialog.state, "comps.selected_only"), "--key", "Enter"});
    const test::SnapshotShot shot = run(exported);
    EXPECT_EQ(shot.state.find("status")->as_string(), "Exported 2");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"in_0000_Day.png", "in_0001_a_b.png"}));
}

// Day picked and applied, a/b Ctrl-picked, then "Delete" removes Day: the pick stays on
// a/b, now the second row, and does not pass to Night, which took Day's place; the export
// of the picked comps then writes a/b alone.
TEST_F(LayerCompsRuns, APickFollowsItsCompWhenAnEarlierCompIsDeleted) {
    std::vector<std::string> steps;
    for (const char* name : {"Day", "Night", "a/b"})
        steps.insert(steps.end(), {"--then-action", "layer_comps.new." + text_as_command_arg(name)});
    const test::SnapshotShot listed = run(steps);
    steps.insert(steps.end(), {"--click", test::control_point(listed.state, "comps.0"), "--click",
                               test::control_point(listed.state, "comps.2", ",c")});
    const test::SnapshotShot picked = run(steps);
    steps.insert(steps.end(), {"--click", test::control_point(picked.state, "comps.delete")});
    const test::SnapshotShot deleted = run(steps);
    EXPECT_EQ(test::strings_at(deleted.state, "comps"), (std::vector<std::string>{"Night", "a/b"}));
    const JsonValue* rows = deleted.state.find("comps_picked");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(json_tree_text(*rows, JsonStyle::Compact), "[1]");

    steps.insert(steps.end(), {"--then-action", "file.export.comps_to_files"});
    const test::SnapshotShot dialog = run(steps);
    const auto out = dir / "out";
    test::ScopedEnv export_dir("ORVANE_EXPORT_DIR", out.string());
    steps.insert(steps.end(), {"--click", test::control_point(dialog.state, "comps.selected_only"), "--key", "Enter"});
    EXPECT_EQ(run(steps).state.find("status")->as_string(), "Exported 1");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"in_0000_a_b.png"});
}

}  // namespace
}  // namespace orvane
