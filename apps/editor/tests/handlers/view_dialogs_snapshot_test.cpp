// The View dialogs in windowless snapshot runs: opened by their menu ids, answered with
// the keys, and the guides and steps they leave.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// One row of the table below. Its args are steps that the program carries out in order after
// opening the picture, and its keys are what the printed state must then hold. The test's name is
// made from what, so two rows must not come out with the same name.
struct DialogCase {
    const char* what;
    std::vector<std::string> args;            // after the picture
    std::map<std::string, std::string> keys;  // snapshot key → compact JSON
};

// Holds no state; each row makes its own picture and starts its own run of the program.
class ViewDialogRuns : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ViewDialogRuns, LeaveTheSnapshotKeys) {
    const DialogCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("view-dialogs");
    const auto png = dir / "in.png";
    // The width matters: the expected column guides are worked out from 1000 pixels.
    ASSERT_EQ(test::run_tool({"convert", "-size", "1000x100", "xc:white", "PNG24:" + png.string()}).exit_code, 0);
    std::vector<std::string> args = {png.string(), "--lang", "en"};
    // The picture and the language come first and the row's steps last, in their written order,
    // since a --type or --key answers the dialog that an earlier --then-action opened.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::SnapshotShot shot = test::snapshot_run_in(dir, args);
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    // Stops here with the program's output when no state object was printed, rather than failing
    // once for each key.
    ASSERT_EQ(shot.state.kind(), JsonValue::Kind::Object) << shot.run.out;
    // Values are compared as text, so the spelling in the table must match exactly: a whole number
    // is written 0.0, and objects have no spaces. Keys that a row doesn't list are not checked.
    for (const auto& [key, expected] : c.keys) EXPECT_EQ(test::key_text(shot.state, key), expected) << key;
}

const char* const kEightColumns =
    "[[true,0.0],[true,107.5],[true,127.5],[true,235.0],[true,255.0],[true,362.5],[true,382.5],[true,490.0],"
    "[true,510.0],[true,617.5],[true,637.5],[true,745.0],[true,765.0],[true,872.5],[true,892.5],[true,1000.0]]";

// Typing goes on after the text a field already holds: "4" in Number turns "8" into "84". In the
// new guide row the comma is a decimal sign, so "250,5 px" becomes 250.5. Confirming a layout
// leaves a single undo step for all sixteen guides, while Escape leaves neither guides nor a step.
// The last row picks the monitor proof first and then confirms the dialog unchanged; its view list
// must hold both proof_colors and proof.monitor. That list is compared whole, so a new view option
// that is on by default has to be added here in its place.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, ViewDialogRuns,
    ::testing::Values(
        DialogCase{"layout opens on the defaults",
                   {"--then-action", "view.new_guide_layout"},
                   {{"dialog", "\"new_guide_layout\""},
                    {"dialog_values",
                     "{\"clear_existing\":false,\"column_gutter\":\"20 px\",\"column_number\":\"8\",\"columns\":true,"
                     "\"margin\":false,\"margin_bottom\":\"\",\"margin_left\":\"\",\"margin_right\":\"\","
                     "\"margin_top\":\"\",\"row_gutter\":\"\",\"row_number\":\"\",\"rows\":false}"}}},
        DialogCase{"layout's Number takes the keys with its text kept",
                   {"--then-action", "view.new_guide_layout", "--type", "4"},
                   {{"dialog", "\"new_guide_layout\""},
                    {"dialog_values",
                     "{\"clear_existing\":false,\"column_gutter\":\"20 px\",\"column_number\":\"84\",\"columns\":true,"
                     "\"margin\":false,\"margin_bottom\":\"\",\"margin_left\":\"\",\"margin_right\":\"\","
                     "\"margin_top\":\"\",\"row_gutter\":\"\",\"row_number\":\"\",\"rows\":false}"}}},
        DialogCase{"layout confirmed with Enter",
                   {"--then-action", "view.new_guide_layout", "--key", "Enter"},
                   {{"dialog", "null"}, {"guide_lines", kEightColumns}, {"undo", "[\"New Guide Layout\"]"}}},
        DialogCase{"layout cancelled with Escape",
                   {"--then-action", "view.new_guide_layout", "--key", "Escape"},
                   {{"dialog", "null"}, {"guide_lines", "[]"}, {"undo", "[]"}}},
        DialogCase{"new guide typed and confirmed",
                   {"--then-action", "view.new_guide", "--type", "250,5 px", "--key", "Enter"},
                   {{"dialog", "null"}, {"guide_lines", "[[false,250.5]]"}, {"undo", "[\"New Guide\"]"}}},
        DialogCase{"new guide cancelled",
                   {"--then-action", "view.new_guide", "--type", "40", "--key", "Escape"},
                   {{"guide_lines", "[]"}, {"undo", "[]"}}},
        DialogCase{"proof condition opens on the view's mode",
                   {"--then-action", "view.proof.custom"},
                   {{"dialog", "\"proof_condition\""}, {"dialog_values", "{\"mode\":1,\"paper_colour\":false}"}}},
        DialogCase{"proof condition confirmed keeps the mode and turns proofing on",
                   {"--then-action", "view.proof.monitor", "--then-action", "view.proof.custom", "--key", "Enter"},
                   {{"dialog", "null"},
                    {"view",
                     "[\"extras\",\"show.selection_edges\",\"show.target_path\",\"show.smart_guides\","
                     "\"show.artboard_names\",\"show.brush_preview\",\"show.guides\",\"show.canvas_guides\","
                     "\"show.pixel_grid\",\"show.count\",\"snap\",\"snap_to.guides\",\"snap_to.layers\","
                     "\"snap_to.document_bounds\",\"proof_colors\",\"proof.monitor\"]"}}}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return test::case_name(info.param.what); });

}  // namespace
}  // namespace orvane
