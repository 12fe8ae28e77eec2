// The Layers panel's menu under a real mouse at 1440 × 900: it is taller than the room
// under its button, so it opens above the button and scrolls, and its last entry that can
// be chosen ("Flatten Image") is reached with the wheel and picked with a click. The test
// starts itself again under xvfb-run; the child starts the program, finds the menu button
// on the screen, clicks and scrolls with xdotool and reads the states the script writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "LayersMenuWindow.TheLastEntryIsReachedAndPickedByTheMouse";
constexpr const char* kChildVariable = "ORVANE_LAYERS_MENU_TEST_DIR";

JsonValue state_when_written(const test::WindowedRun& run, const std::filesystem::path& path) {
    run.wait_for(path, 600, 200);
    auto tree = parse_json<JsonValue>(test::read_text(path));
    return tree ? *tree : JsonValue();
}

bool bright(uint32_t c) { return (c >> 16 & 0xFF) > 0xA0 && (c >> 8 & 0xFF) > 0xA0 && (c & 0xFF) > 0xA0; }

// The lowest tab strip's menu button on the screen (the Layers group's): three bright
// lines 10 px long, 3 px apart, on the strip's #0B0B0B; its centre, or {-1, -1}.
std::array<int, 2> layers_menu_button(const test::FramePixels& f) {
    std::array<int, 2> found{-1, -1};
    for (uint32_t y = 4; y + 4 < f.height; ++y)
        for (uint32_t x = f.width - 80; x + 10 < f.width; ++x)
            if (bright(f.at(x, y)) && bright(f.at(x + 8, y)) && bright(f.at(x, y - 3)) && bright(f.at(x, y + 3)) &&
                f.at(x, y - 6) == 0x0B0B0B && f.at(x, y + 6) == 0x0B0B0B && !bright(f.at(x, y - 1)))
                found = {int(x) + 5, int(y)};
    return found;
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_TRUE(test::write_solid_png(page, 400, 300, 0x3060C0));
    const auto open = dir / "open.json", scrolled = dir / "scrolled.json", end = dir / "end.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action layer.new.layer\nwait 9000\nstate " + open.string() +
                                     "\nwait 5000\nstate " + scrolled.string() + "\nwait 5000\nstate " + end.string() +
                                     "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    test::pause_ms(7000);
    const auto screen = dir / "screen.png", rgba = dir / "screen-rgba.png";
    ASSERT_TRUE(test::screen_shot(screen));
    // Four channels a pixel, as the frame reader takes them.
    ASSERT_EQ(test::run_tool({"convert", screen.string(), "PNG32:" + rgba.string()}).exit_code, 0);
    const std::array<int, 2> button = layers_menu_button(test::read_frame_pixels(rgba));
    ASSERT_GT(button[1], 0) << "the Layers group's menu button is on the screen";
    test::xdotool({"mousemove", std::to_string(button[0]), std::to_string(button[1])});
    test::pause_ms(500);
    test::xdotool({"click", "1"});
    const JsonValue opened = state_when_written(run, open);
    const std::array<int, 4> frame = test::noted_rect(opened, "panel_menu");
    ASSERT_GE(frame[0], 0) << "the menu opened";
    // Every part of it on the screen, above the button (there is more room there).
    EXPECT_GE(frame[1], 0);
    EXPECT_LE(frame[3], 900);
    EXPECT_LE(frame[3], button[1]);
    // The wheel over the menu brings its last entries into view.
    test::xdotool({"mousemove", std::to_string((frame[0] + frame[2]) / 2), std::to_string((frame[1] + frame[3]) / 2)});
    test::pause_ms(300);
    for (int i = 0; i < 8; ++i) {
        test::xdotool({"click", "5"});
        test::pause_ms(150);
    }
    const JsonValue after_wheel = state_when_written(run, scrolled);
    const std::array<int, 4> entry = test::noted_rect(after_wheel, "panel_menu.Flatten Image");
    const std::array<int, 4> last = test::noted_rect(after_wheel, "panel_menu.Panel Options\u2026");
    ASSERT_GE(entry[0], 0);
    EXPECT_GE(entry[1], frame[1]) << "Flatten Image in view";
    EXPECT_LE(entry[3], frame[3]);
    EXPECT_LE(last[3], frame[3] + 1) << "so is the menu's very last entry";
    test::xdotool({"mousemove", std::to_string((entry[0] + entry[2]) / 2), std::to_string((entry[1] + entry[3]) / 2)});
    test::pause_ms(300);
    test::xdotool({"click", "1"});
    const JsonValue done = state_when_written(run, end);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue* undo = done.kind() == JsonValue::Kind::Object ? done.find("undo") : nullptr;
    ASSERT_TRUE(undo);
    EXPECT_NE(json_tree_text(*undo, JsonStyle::Compact).find("Flatten Image"), std::string::npos)
        << json_tree_text(*undo, JsonStyle::Compact);
}

TEST(LayersMenuWindow, TheLastEntryIsReachedAndPickedByTheMouse) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "layers-menu");
}

}  // namespace
}  // namespace orvane
