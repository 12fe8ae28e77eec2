// The type options bar's colour swatch pressed with a real mouse while a text is being
// typed, in the window under Xvfb: the picker opens under the swatch without ending the
// edit, a click in it gives the selected characters the colour, and the commit is one
// step. The test starts itself again under xvfb-run; the child runs the program from a
// script and moves the X server's pointer with xdotool.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "TypeColourPickerWindow.TheBarsPickerColoursTheSelectionWithoutEndingTheEdit";
constexpr const char* kChildVariable = "ORVANE_TYPE_PICKER_WINDOW_DIR";

using test::pause_ms;
using test::xdotool;

void click_at(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    pause_ms(300);
    xdotool({"click", "1"});
}

std::string compact(const JsonValue& state, std::string_view key) {
    const JsonValue* v = test::state_key(state, key);
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

void picker_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "white.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x200", "xc:white", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", opened = dir / "opened.json", picked = dir / "picked.json",
               done = dir / "done.json";
    // The states come well after the test's clicks, even on a loaded machine.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-tool type\nwait 300\nclick 330,470\nwait 300\ntype Hello\nwait "
                                     "300\nkey Left,s\nkey Left,s\nkey Left,s\nwait 500\nstate " + ready.string() +
                                     "\nwait 8000\nstate " + opened.string() + "\nwait 8000\nstate " + picked.string() +
                                     "\nthen-action type.commit\nwait 1500\nstate " + done.string() + "\nwait 1000\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_FONT_DIR=/usr/share/fonts/truetype/dejavu"}});
    ASSERT_TRUE(run.wait_for(ready, 900, 200));
    const JsonValue before = test::state_file(ready);
    ASSERT_EQ(test::text_at(before, "type_edit"), "Hello");
    const auto swatch = test::control_centre(before, "color");
    ASSERT_TRUE(swatch.has_value());
    click_at((*swatch)[0], (*swatch)[1]);
    ASSERT_TRUE(run.wait_for(opened, 900, 200));
    const JsonValue open = test::state_file(opened);
    EXPECT_EQ(test::text_at(open, "type_edit"), "Hello") << "pressing the swatch ended the edit";
    const std::array<int, 4> picker = test::noted_rect(open, "color_picker");
    ASSERT_GT(picker[2], picker[0]) << "no picker under the swatch";
    EXPECT_GE(picker[1], test::noted_rect(open, "color")[3]);
    click_at(picker[0] + 60, picker[1] + 30);
    xdotool({"mousemove", "5", "450"});
    ASSERT_TRUE(run.wait_for(picked, 900, 200));
    ASSERT_TRUE(run.wait_for(done, 900, 200));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;

    const JsonValue chosen = test::state_file(picked);
    EXPECT_EQ(test::text_at(chosen, "type_edit"), "Hello");
    EXPECT_EQ(compact(chosen, "undo"), "[]");
    const std::string foreground = compact(chosen, "foreground");
    EXPECT_NE(foreground, "[0.0,0.0,0.0]");
    const JsonValue after = test::state_file(done);
    EXPECT_EQ(compact(after, "undo"), "[\"Add Hello\"]");
    const JsonValue* text = test::state_key(after, "text");
    ASSERT_TRUE(text && text->kind() == JsonValue::Kind::Object);
    const JsonValue* runs = text->find("runs");
    ASSERT_TRUE(runs && runs->kind() == JsonValue::Kind::Array && runs->as_array().size() == 1u)
        << json_tree_text(*text, JsonStyle::Compact);
    const JsonValue& run0 = runs->as_array()[0];
    EXPECT_EQ(compact(run0, "start"), "2");
    EXPECT_EQ(compact(run0, "len"), "3");
    EXPECT_NE(run0.find("color"), nullptr);
}

TEST(TypeColourPickerWindow, TheBarsPickerColoursTheSelectionWithoutEndingTheEdit) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        picker_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "type-picker-window");
}

}  // namespace
}  // namespace orvane
