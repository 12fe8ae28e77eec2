// The Type menu's switches of the type tool's options, its commands on type layers when
// there are none, File Info, the Edit menu's two windows and the Filter Gallery, in
// windowless snapshot runs: each case a list of ids and the snapshot keys it leaves
// (compact JSON).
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

// One row of the table: the steps of one program run and what its state must hold afterwards. Rows
// are filled by position, so the order of the members matters, and size stands last because most
// rows leave it out and take the default. The three rows that click inside the gallery window give
// 1400x900 instead.
struct ShellCase {
    // The suite passes NameFromWhat as its name generator, and GoogleTest needs the generated
    // names to be unique within the suite. Give each row its own wording, and expect a filter on
    // test names to change when the wording does.
    const char* what;
    // The steps run in the order given and build on each other. Swash, fractions, swash switches
    // swsh on, then frac on, then swsh off again, which leaves only frac. In the same way a click
    // only makes sense after the step that opens its window, and typed text goes to the field that
    // has the focus by then.
    std::vector<std::string> actions;         // ids; "key:…", "type:…" and "click:x,y" are input steps
    // The values are JSON text, not plain strings, so a string carries its own quotes: "\"\"" is
    // the empty string, "null" is no value and "0" is a number. A row lists just the keys it is
    // about. Where a step must have no effect, the row says so with an explicit empty value, such
    // as "[]" for undo.
    std::map<std::string, std::string> keys;  // snapshot key → compact JSON
    // The click points in the rows hold for one window size only. The windows open centred, so a
    // screen 400 wider moves a window of unchanged size 200 to the right, and the Delete button at
    // x 744 would then stand at 944. Change a row's size and its points together.
    const char* size = "1000x800";            // the window; the Filter Gallery needs a wider one
};

// The fixture holds no state of its own; a row reaches the test body through GetParam().
class ShellFamilies : public ::testing::TestWithParam<ShellCase> {};

// Each row gets a run of its own, so it has to do all its preparation itself. The row that opens
// the last stack again, for example, first builds a stack, commits it with Enter and only then
// opens the gallery a second time, all in one list of steps.
TEST_P(ShellFamilies, LeaveTheSnapshotKeys) {
    const ShellCase& c = GetParam();
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("shell-families");
    // The stem of this name shows up in the results: the rows that float a window expect the list
    // ["in"]. Renaming the file breaks them.
    const auto png = dir / "in.png";
    // The PNG24 prefix has convert write RGB even though the picture is plain gray. Without the
    // input file no row could say anything about its steps, so a failure here ends the case.
    ASSERT_EQ(test::run_tool({"convert", "-size", "12x10", "xc:gray", "PNG24:" + png.string()}).exit_code, 0);
    // The language is set because several rows compare English text, such as the history step
    // "Filter Gallery" and the status "There are no text layers". The window size is put in before
    // the steps, since their click points depend on it.
    std::vector<std::string> args = {png.string(), "--lang", "en", "--size", c.size};
    test::append_steps(args, c.actions);
    // The keys describe the state the run leaves at its end, not the steps between. A row with two
    // opposite steps therefore shows just their sum: switching ligatures twice leaves an empty
    // list.
    test::expect_snapshot_keys(test::snapshot_run_in(dir, args), c.keys);
}

// The thumbs figures depend on how many frames a row's steps take: 6 right after the gallery
// opens, 10 after one more step and 12, the whole of Artistic, after two. Opening the gallery
// again starts at 6 once more. Adding a step to a row, or changing how many frames a step takes,
// changes these numbers. Some rows also pass ids that fit no layer: gallery.select.7 on a stack of
// one leaves current at 0. In Customize Toolbar, y 268 is the second check box, 245 + 23, and 291
// the third.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, ShellFamilies,
    ::testing::Values(
        ShellCase{"ligatures off then on", {"type.opentype.ligatures"}, {{"type_ot", "[\"-liga\"]"}, {"status", "\"\""}}},
        ShellCase{"ligatures twice", {"type.opentype.ligatures", "type.opentype.ligatures"}, {{"type_ot", "[]"}}},
        ShellCase{"features kept in order", {"type.opentype.swash", "type.opentype.fractions", "type.opentype.swash"},
                  {{"type_ot", "[\"frac\"]"}}},
        ShellCase{"anti-aliasing of the options", {"type.aa.crisp"}, {{"status", "\"\""}, {"undo", "[]"}}},
        ShellCase{"type layer commands without one", {"type.convert_paragraph", "type.orientation.vertical",
                                                      "type.lorem_ipsum", "type.update_all", "type.replace_missing",
                                                      "type.create_work_path", "type.convert_to_shape", "type.add_fonts"},
                  {{"status", "\"\""}, {"undo", "[]"}, {"alerts", "[]"}}},
        ShellCase{"spelling without text layers", {"edit.check_spelling"},
                  {{"alerts", "[]"}, {"status", "\"There are no text layers\""}}},
        ShellCase{"file info opens on the six fields", {"file.info"},
                  {{"dialog", "\"file_info\""},
                   {"dialog_values",
                    "{\"author\":\"\",\"copyright\":\"\",\"description\":\"\",\"keywords\":\"\",\"title\":\"\",\"url\":\"\"}"}}},
        ShellCase{"file info without typing changes nothing", {"file.info", "key:Enter"},
                  {{"dialog", "null"}, {"dirty", "false"}, {"file_info", "{}"}, {"undo", "[]"}}},
        ShellCase{"file info cancelled", {"file.info", "key:Escape"}, {{"dialog", "null"}, {"dirty", "false"}}},
        ShellCase{"keyboard shortcuts window is not a dialog", {"edit.keyboard_shortcuts"},
                  {{"dialog", "\"edit.keyboard_shortcuts\""}, {"own_shortcuts", "0"}}},
        ShellCase{"customize toolbar window is not a dialog", {"edit.toolbar"},
                  {{"dialog", "\"edit.toolbar\""}, {"hidden_tool_groups", "[]"}}},
        // The windows open centred in the 1000 × 800 screen: the Keyboard Shortcuts rows
        // start at y 240 (its shortcut button at x 586, Use Default 665, Delete 744),
        // Customize Toolbar's check boxes at x 357 from y 245, 23 apart.
        ShellCase{"delete takes a command's keys away", {"edit.keyboard_shortcuts", "type:image.adjust.levels", "click:744,240"},
                  {{"own_shortcuts", "1"}}},
        ShellCase{"use default gives them back", {"edit.keyboard_shortcuts", "type:image.adjust.levels", "click:744,240",
                  "click:665,240"}, {{"own_shortcuts", "0"}}},
        // The keys go to Levels and are taken from the one command that had them.
        ShellCase{"a pressed combination is recorded", {"edit.keyboard_shortcuts", "type:image.adjust.levels",
                  "click:586,240", "key:K,cs"}, {{"own_shortcuts", "2"}}},
        ShellCase{"reset all", {"edit.keyboard_shortcuts", "type:image.adjust.levels", "click:744,240", "click:262,612"},
                  {{"own_shortcuts", "0"}}},
        ShellCase{"unticking a group hides it", {"edit.toolbar", "click:357,268"}, {{"hidden_tool_groups", "[\"marquee\"]"}}},
        ShellCase{"restore defaults shows every group", {"edit.toolbar", "click:357,268", "click:357,291", "click:407,589"},
                  {{"hidden_tool_groups", "[]"}}},
        ShellCase{"two up horizontal", {"window.arrange.two_up_h"}, {{"arrange", "\"UpH(2)\""}}},
        ShellCase{"three up vertical", {"window.arrange.three_up_v"}, {{"arrange", "\"UpV(3)\""}}},
        ShellCase{"tile", {"window.arrange.tile"}, {{"arrange", "\"Grid\""}, {"floating", "[]"}}},
        ShellCase{"float the window", {"window.arrange.float"}, {{"floating", "[\"in\"]"}, {"arrange", "\"Tabs\""}}},
        ShellCase{"floating twice is listed once", {"window.arrange.float", "window.arrange.cascade"},
                  {{"floating", "[\"in\"]"}}},
        ShellCase{"consolidate brings floating windows back", {"window.arrange.four_up", "window.arrange.float_all",
                  "window.arrange.consolidate"}, {{"floating", "[]"}, {"arrange", "\"Tabs\""}}},
        ShellCase{"photography workspace", {"window.workspace.photography"},
                  {{"workspace", "\"photography\""}, {"groups_shown", "[true,false,true]"}, {"flyout", "\"history\""},
                   {"props_tab", "\"adjustments\""}}},
        ShellCase{"painting after photography", {"window.workspace.photography", "window.workspace.painting"},
                  {{"workspace", "\"painting\""}, {"groups_shown", "[true,true,false]"}, {"flyout", "null"},
                   {"color_tab", "1"}, {"props_tab", "\"adjustments\""}}},
        ShellCase{"graphic and web workspace", {"window.workspace.graphic_web"},
                  {{"workspace", "\"graphic_web\""}, {"flyout", "\"character\""}}},
        ShellCase{"reset workspace is essentials", {"window.workspace.painting", "window.tools", "window.workspace.reset"},
                  {{"workspace", "\"essentials\""}, {"groups_shown", "[true,true,true]"}, {"color_tab", "0"}}},
        // "thumbs": the open categories' thumbnails made so far, one each frame the gallery
        // draws (Artistic has 12 filters; Photocopy opens Sketch).
        ShellCase{"gallery opens on a gallery filter", {"filter.sketch.photocopy"},
                  {{"dialog", "\"filter.gallery\""},
                   {"gallery", "{\"current\":0,\"layers\":[[\"Photocopy\",true]],\"thumbs\":6}"},
                   {"undo", "[]"}}},
        ShellCase{"gallery opens on cutout", {"filter.gallery"},
                  {{"gallery", "{\"current\":0,\"layers\":[[\"Cutout\",true]],\"thumbs\":6}"}}},
        ShellCase{"new effect layer above the selected one", {"filter.gallery", "gallery.new", "gallery.pick.filter.artistic.sponge"},
                  {{"gallery", "{\"current\":1,\"layers\":[[\"Cutout\",true],[\"Sponge\",true]],\"thumbs\":12}"}}},
        ShellCase{"the last layer is never deleted", {"filter.gallery", "gallery.delete"},
                  {{"gallery", "{\"current\":0,\"layers\":[[\"Cutout\",true]],\"thumbs\":10}"}}},
        ShellCase{"deleting the bottom of two selects the other", {"filter.gallery", "gallery.new",
                  "gallery.pick.filter.artistic.sponge", "gallery.select.0", "gallery.delete"},
                  {{"gallery", "{\"current\":0,\"layers\":[[\"Sponge\",true]],\"thumbs\":12}"}}},
        ShellCase{"an eye switches a layer off", {"filter.gallery", "gallery.eye.+0", "gallery.eye.x", "gallery.select.7"},
                  {{"gallery", "{\"current\":0,\"layers\":[[\"Cutout\",false]],\"thumbs\":12}"}}},
        ShellCase{"enter commits the stack as one step", {"filter.gallery", "gallery.new", "key:Enter"},
                  {{"dialog", "null"}, {"gallery", "null"}, {"undo", "[\"Filter Gallery\"]"},
                   {"recent_filters", "[\"filter.gallery\"]"}}},
        ShellCase{"escape cancels", {"filter.gallery", "key:Escape"}, {{"dialog", "null"}, {"undo", "[]"}}},
        // The gallery window is centred in 1400 × 900: Cancel below OK, flush right, at
        // (1238, 232), the Artistic filters' tiles three to a row from (708, 263), 94 × 90
        // apart (Sponge at (801, 520)), the top effect layer's eye at (985, 572).
        ShellCase{"cancel button closes", {"filter.gallery", "gallery.new", "click:1238,232"},
                  {{"dialog", "null"}, {"undo", "[]"}}, "1400x900"},
        ShellCase{"alt and cancel resets the stack and stays open", {"filter.gallery", "gallery.new", "click:1238,232,a"},
                  {{"dialog", "\"filter.gallery\""},
                   {"gallery", "{\"current\":0,\"layers\":[[\"Cutout\",true]],\"thumbs\":12}"}}, "1400x900"},
        ShellCase{"a filter picked from its category and an eye clicked", {"filter.gallery", "click:801,520", "click:985,572"},
                  {{"gallery", "{\"current\":0,\"layers\":[[\"Sponge\",false]],\"thumbs\":12}"}}, "1400x900"},
        ShellCase{"the last stack opens again", {"filter.gallery", "gallery.new", "gallery.pick.filter.artistic.sponge",
                  "key:Enter", "filter.gallery"},
                  {{"gallery", "{\"current\":1,\"layers\":[[\"Cutout\",true],[\"Sponge\",true]],\"thumbs\":6}"}}},
        ShellCase{"a gallery filter switches the last stack's top layer", {"filter.gallery", "gallery.new",
                  "key:Enter", "filter.sketch.photocopy"},
                  {{"gallery", "{\"current\":1,\"layers\":[[\"Cutout\",true],[\"Photocopy\",true]],\"thumbs\":6}"}}}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
