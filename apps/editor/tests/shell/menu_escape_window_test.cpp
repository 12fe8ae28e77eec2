// Escape tapped on a real keyboard under Xvfb closes the Edit menu the pointer opened, and a
// running free transform outlives that press. The test starts itself again under xvfb-run;
// the child starts the program, clicks and taps with xdotool and reads the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "MenuEscapeWindow.ATappedEscapeClosesTheEditMenuAndKeepsTheTransform";
constexpr const char* kChildVariable = "ORVANE_MENU_ESCAPE_TEST_DIR";

// The menus' fill and the empty canvas, as the window draws them.
constexpr uint32_t kMenuFill = 0x282828;
constexpr uint32_t kCanvas = 0x0F0F0F;

JsonValue state_when_written(const test::WindowedRun& run, const std::filesystem::path& path) {
    run.wait_for(path, 600, 200);
    auto tree = parse_json<JsonValue>(test::read_text(path));
    return tree ? *tree : JsonValue();
}

std::string transform_mode(const JsonValue& state) {
    const JsonValue* t = state.kind() == JsonValue::Kind::Object ? state.find("transform") : nullptr;
    const JsonValue* mode = t && t->kind() == JsonValue::Kind::Object ? t->find("mode") : nullptr;
    return mode ? json_tree_text(*mode, JsonStyle::Compact) : "<none>";
}

// The screen's colour at (200, 300), left of the picture and under the open Edit menu.
uint32_t screen_colour_under_the_menu(const std::filesystem::path& png) {
    if (!test::screen_shot(png)) return 0xFF000000u;
    return test::read_frame_pixels(png).at(200, 300);
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_TRUE(test::write_solid_png(page, 400, 300, 0x3060C0));
    const auto ready = dir / "ready.json", end = dir / "end.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-action edit.free_transform\nwait 500\nstate " + ready.string() +
                                     "\nwait 9000\nstate " + end.string() + "\nwait 300\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    const JsonValue before = state_when_written(run, ready);
    ASSERT_EQ(transform_mode(before), "\"free transform\"");
    // Keys go to the window under the pointer once the window system gave it the focus.
    test::xdotool({"mousemove", "700", "450"});
    test::pause_ms(1500);
    test::xdotool({"mousemove", "107", "10"});
    test::pause_ms(300);
    test::xdotool({"click", "1"});
    test::pause_ms(1500);
    EXPECT_EQ(screen_colour_under_the_menu(dir / "open.png"), kMenuFill) << "the Edit menu opened";
    test::xdotool({"key", "Escape"});
    test::pause_ms(1500);
    EXPECT_EQ(screen_colour_under_the_menu(dir / "closed.png"), kCanvas) << "Escape closed it";
    const JsonValue after = state_when_written(run, end);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    EXPECT_EQ(transform_mode(after), "\"free transform\"") << "the press closed the menu only";
}

TEST(MenuEscapeWindow, ATappedEscapeClosesTheEditMenuAndKeepsTheTransform) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "menu-escape");
}

}  // namespace
}  // namespace orvane
