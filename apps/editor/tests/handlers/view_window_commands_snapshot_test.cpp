// The View and Window menus' commands run in windowless snapshot runs, each case a list
// of ids and the snapshot keys it leaves (written as compact JSON).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// One row of the table below: a blank picture of the given size is opened, the actions run on it
// in order, and the state printed at the end is compared with keys. The picture's size is chosen
// per row because the zoom rows depend on it. The test's name comes from what, so each row needs
// one of its own.
struct ViewCase {
    const char* what;
    const char* size;  // of the opened picture
    std::vector<std::string> actions;
    std::map<std::string, std::string> keys;  // snapshot key → compact JSON
};

// Builds a long run of one command after some opening steps: repeated("view.zoom_in", 30,
// {"view.actual_size"}) gives 31 actions, the first of which sets a known zoom to start from.
std::vector<std::string> repeated(const std::string& id, size_t n, std::vector<std::string> before = {}) {
    // The parameter is a copy, so it can be extended in place and returned. The n copies go after
    // the steps already there; with n at 0 those steps come back unchanged.
    before.insert(before.end(), n, id);
    return before;
}

// Carries no state between rows; whatever a row needs, such as a saved workspace or a selection,
// it has to set up with its own actions.
class ViewWindowCommands : public ::testing::TestWithParam<ViewCase> {};

// Makes the picture, turns the row's actions into program arguments and hands the resulting state
// to the key check.
TEST_P(ViewWindowCommands, LeaveTheSnapshotKeys) {
    const ViewCase& c = GetParam();
    // The picture is made with convert, so the tool is asked for before anything else is done.
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("view-window");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", c.size, "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    // This --size is the same for every row and separate from c.size, which is the picture's.
    // Keeping it fixed stops the fitted zoom from depending on a default size.
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1000x800"};
    // "key:Enter" and "type:…" answer the dialog the command before them opened.
    test::append_steps(args, c.actions);
    // Only the keys a row lists are compared, so a row must name each effect it is meant to pin
    // down.
    test::expect_snapshot_keys(test::snapshot_run_in(dir, args), c.keys);
}

// The step counts of 30 and 40 are more than the zoom needs to reach its ends, so those rows show
// the limit and not a step. A panel command hides its group only if its tab is already in front;
// from Channels, Layers just switches tabs. The saved workspace row stores [true,true,false] as
// "Two", then changes both outer flags to [false,true,true], so only a real restore gives the
// first list back. Typing a workspace name replaces the suggested "Workspace 1". Loading a
// selection is recorded as "Select", the same name as select.all, hence the two entries.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, ViewWindowCommands,
    ::testing::Values(
        ViewCase{"fit of a one pixel document", "1x1", {"view.fit_on_screen"}, {{"zoom", "64.0"}}},
        // Fitting may pass the zoom-in limit; zooming in never lowers it.
        ViewCase{"zoom in after a fit past the limit", "1x1", {"view.fit_on_screen", "view.zoom_in"}, {{"zoom", "64.0"}}},
        ViewCase{"zoom in stops at 32", "10x10", repeated("view.zoom_in", 30, {"view.actual_size"}), {{"zoom", "32.0"}}},
        ViewCase{"zoom out stops at the smallest step", "10x10", repeated("view.zoom_out", 40, {"view.actual_size"}),
                 {{"zoom", "0.009999999776482582"}}},  // 0.01 as a float
        ViewCase{"zoom 200", "10x10", {"view.zoom_200"}, {{"zoom", "2.0"}}},
        ViewCase{"actual pixels after a fit", "1x1", {"view.fit_on_screen", "view.actual_pixels"}, {{"zoom", "1.0"}}},
        ViewCase{"full screen", "10x10", {"view.screen.full"}, {{"screen_mode", "\"full\""}}},
        ViewCase{"next from full returns to standard", "10x10", {"view.screen.full", "view.screen.next"},
                 {{"screen_mode", "\"standard\""}}},
        ViewCase{"next from standard", "10x10", {"view.screen.next"}, {{"screen_mode", "\"full_menu\""}}},
        ViewCase{"history flyout opens", "10x10", {"window.history"}, {{"flyout", "\"history\""}}},
        ViewCase{"history flyout twice closes", "10x10", {"window.history", "window.history"}, {{"flyout", "null"}}},
        ViewCase{"notes panel toggles its flyout", "10x10", {"window.notes", "window.notes", "window.notes"},
                 {{"flyout", "\"notes\""}}},
        ViewCase{"channels tab then layers tab keeps the group", "10x10", {"window.channels", "window.layers"},
                 {{"layers_tab", "\"layers\""}, {"groups_shown", "[true,true,true]"}}},
        ViewCase{"layers tab again hides the group", "10x10", {"window.layers"},
                 {{"groups_shown", "[false,true,true]"}}},
        // The flags run Layers, Color, Properties.
        ViewCase{"color hides the colour group", "10x10", {"window.color"}, {{"groups_shown", "[true,false,true]"}}},
        ViewCase{"properties hides the properties group", "10x10", {"window.properties"},
                 {{"groups_shown", "[true,true,false]"}}},
        ViewCase{"a saved workspace restores the groups in their places", "10x10",
                 {"window.properties", "window.workspace.new", "type:Two", "key:Enter", "window.properties",
                  "window.layers", "window.workspace.custom:Two"},
                 {{"groups_shown", "[true,true,false]"}, {"workspace", "\"custom:Two\""}}},
        ViewCase{"adjustments tab", "10x10", {"window.adjustments"},
                 {{"props_tab", "\"adjustments\""}, {"groups_shown", "[true,true,true]"}}},
        ViewCase{"styles docked", "10x10", {"window.styles"}, {{"styles_docked", "true"}, {"flyout", "\"styles\""}}},
        ViewCase{"no saved workspaces", "10x10", {"window.workspace.delete"},
                 {{"status", "\"No saved workspaces\""}, {"dialog", "null"}}},
        ViewCase{"new workspace prompt", "10x10", {"window.workspace.new"},
                 {{"dialog", "\"workspace_name\""}, {"dialog_values", "{\"text\":\"Workspace 1\"}"}}},
        ViewCase{"new workspace saved under the typed name", "10x10", {"window.workspace.new", "type:Paint", "key:Enter"},
                 {{"dialog", "null"}, {"workspace", "\"custom:Paint\""}}},
        ViewCase{"delete workspace asks which", "10x10",
                 {"window.workspace.new", "type:Paint", "key:Enter", "window.workspace.delete"},
                 {{"dialog", "\"delete_workspace\""}, {"dialog_values", "{\"chosen\":0}"}}},
        // The current workspace deleted: the arrangement stays, under the name essentials.
        ViewCase{"delete workspace deletes the chosen one", "10x10",
                 {"window.workspace.new", "type:Paint", "key:Enter", "window.workspace.delete", "key:Enter"},
                 {{"dialog", "null"}, {"workspace", "\"essentials\""}}},
        ViewCase{"delete workspace cancelled", "10x10",
                 {"window.workspace.new", "type:Paint", "key:Enter", "window.workspace.delete", "key:Escape"},
                 {{"dialog", "null"}, {"workspace", "\"custom:Paint\""}}},
        ViewCase{"save selection asks where", "10x10", {"select.all", "select.save"},
                 {{"dialog", "\"save_selection\""},
                  {"dialog_values", "{\"channel\":0,\"invert\":false,\"name\":\"\",\"operation\":0}"}}},
        ViewCase{"saved selection loaded back", "10x10",
                 {"select.all", "select.save", "key:Enter", "select.deselect", "select.load", "key:Enter"},
                 {{"dialog", "null"}, {"channels", "[\"Alpha 1\"]"}, {"selection", "[0,0,10,10]"},
                  {"undo", "[\"Select\",\"Save Selection\",\"Deselect\",\"Select\"]"}}},
        ViewCase{"load selection without channels opens nothing", "10x10", {"select.load"}, {{"dialog", "null"}}},
        ViewCase{"save selection without a selection opens nothing", "10x10", {"select.save"}, {{"dialog", "null"}}},
        ViewCase{"feather without a selection", "10x10", {"select.modify.feather"},
                 {{"alerts", "[\"Nothing selected\"]"}, {"dialog", "null"}}},
        ViewCase{"fourth layer is Layer 4", "10x10", {"layer.new.quick", "layer.new.quick", "layer.new.quick"},
                 {{"active", "\"Layer 4\""}, {"layers", "4"}}}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
