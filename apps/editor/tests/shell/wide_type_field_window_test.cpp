// The wide text field in a real window under Xvfb, driven by xdotool as a person would:
// the type tool, a click on a 1600 × 1200 picture, "Hello Orvane", 200 pt in the options
// bar, then a font from the bar's list. The screen after the font is picked shows the
// canvas where it was before, and the document tab in its place. The test starts itself
// again under xvfb-run; the child starts the program and moves the X server's pointer.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "WideTypeFieldWindow.PickingAFontLeavesTheCanvasWhereItWas";
constexpr const char* kChildVariable = "ORVANE_WIDE_TYPE_FIELD_WINDOW_DIR";
// Canvas rows well below the 200 pt line typed at y 400, across the whole canvas.
constexpr uint32_t kBandX0 = 48, kBandX1 = 1100, kBandY0 = 520, kBandY1 = 860;

using test::pause_ms;
using test::xdotool;

// The screen as 8-bit RGBA, as the picture readers take it (`import` writes RGB).
test::FramePixels screen_pixels(const std::filesystem::path& dir, const std::string& name) {
    const auto shot = dir / (name + ".png"), rgba = dir / (name + "-rgba.png");
    EXPECT_TRUE(test::screen_shot(shot));
    EXPECT_EQ(test::run_tool({"convert", shot.string(), "PNG32:" + rgba.string()}).exit_code, 0);
    return test::read_frame_pixels(rgba);
}

void click_at(const std::array<int, 2>& at) {
    xdotool({"mousemove", std::to_string(at[0]), std::to_string(at[1])});
    pause_ms(300);
    xdotool({"click", "1"});
    pause_ms(500);
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "photo.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1200x1600", "gradient:#d04010-#1040d0", "-rotate", "-90",
                              "PNG24:" + page.string()})
                  .exit_code,
              0);
    const auto ready = dir / "ready.json", ended = dir / "ended.json";
    // The test's pointer and keys come between the two states.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-tool type\nwait 500\nstate " + ready.string() +
                                     "\nwait 30000\nstate " + ended.string() + "\nwait 500\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           .env = {"ORVANE_FONT_DIR=/usr/share/fonts/truetype/dejavu"}});
    ASSERT_TRUE(run.wait_for(ready, 600, 300));
    const JsonValue bar = test::state_file(ready);
    const std::optional<std::array<int, 2>> size = test::control_centre(bar, "size");
    const std::optional<std::array<int, 2>> family = test::control_centre(bar, "family");
    ASSERT_TRUE(size && family) << test::read_text(ready).substr(0, 400);

    click_at({300, 400});
    xdotool({"type", "--delay", "60", "Hello Orvane"});
    pause_ms(500);
    click_at(*size);
    xdotool({"type", "--delay", "60", "200"});
    xdotool({"key", "Return"});
    pause_ms(1500);
    const test::FramePixels was = screen_pixels(dir, "before");

    click_at(*family);
    xdotool({"type", "--delay", "60", "serif"});
    xdotool({"key", "Return"});
    pause_ms(1500);
    const test::FramePixels now = screen_pixels(dir, "after");

    ASSERT_TRUE(run.wait_for(ended, 600, 0));
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue state = test::state_file(ended);
    EXPECT_EQ(test::text_at(state, "type_edit"), "Hello Orvane") << "the edit goes on";
    EXPECT_EQ(test::text_at(state, "type_font"), "DejaVu Serif");
    EXPECT_EQ(test::key_text(state, "document_tab_rects"), test::key_text(bar, "document_tab_rects"))
        << "the document tab stays in its place";

    ASSERT_GT(was.width, kBandX1);
    ASSERT_GT(was.height, kBandY1);
    ASSERT_EQ(now.width, was.width);
    ASSERT_EQ(now.height, was.height);
    size_t moved = 0;
    for (uint32_t y = kBandY0; y < kBandY1; ++y)
        for (uint32_t x = kBandX0; x < kBandX1; ++x) moved += now.at(x, y) != was.at(x, y);
    EXPECT_EQ(moved, 0u) << "the canvas under the text moved; see before.png and after.png in " << dir;
}

TEST(WideTypeFieldWindow, PickingAFontLeavesTheCanvasWhereItWas) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "wide-type-field-window");
}

}  // namespace
}  // namespace orvane
