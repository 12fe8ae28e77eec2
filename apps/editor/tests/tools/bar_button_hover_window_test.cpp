// A real mouse over the rotate view bar's Reset View button under Xvfb, moved by xdotool:
// the button's outline is the rest grey with the pointer away and the hovered grey under
// it. The test starts itself again under xvfb-run; the child starts the program.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "BarButtonHover.TheHoveredButtonShowsTheHoveredOutlineUnderXvfb";
constexpr const char* kChildVariable = "ORVANE_BAR_BUTTON_HOVER_TEST_DIR";
constexpr uint32_t kRest = 0x3a3a3a, kHovered = 0x6e6e6e;

// The screen's pixel at (x, y) as 0xRRGGBB, read through ImageMagick's text listing
// (whatever form `import` chose for the picture); 0xFF000000 when it cannot be read.
uint32_t screen_pixel(const std::filesystem::path& dir, uint32_t x, uint32_t y) {
    const auto shot = dir / "screen.png";
    if (!test::screen_shot(shot)) return 0xFF000000u;
    const std::string out = test::run_tool({"convert", shot.string(), "-crop",
                                            "1x1+" + std::to_string(x) + "+" + std::to_string(y), "+repage", "-depth",
                                            "8", "-type", "TrueColor", "txt:-"})
                                .out;
    const size_t hash = out.find(" #");
    if (hash == std::string::npos || hash + 8 > out.size()) return 0xFF000000u;
    return uint32_t(std::stoul(out.substr(hash + 2, 6), nullptr, 16));
}

void hover_run(const std::filesystem::path& dir) {
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray60", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-tool rotate_view\nwait 500\nstate " + ready.string() +
                                     "\nwait 20000\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    ASSERT_TRUE(run.wait_for(ready, 600, 300));
    const JsonValue state = test::state_file(ready);
    const std::array<int, 4> r = test::noted_rect(state, "rotate_view.reset");
    ASSERT_GE(r[0], 0) << test::read_text(ready).substr(0, 400);
    const uint32_t x = uint32_t(r[0]), y = uint32_t((r[1] + r[3]) / 2);

    test::xdotool({"mousemove", "1300", "700"});
    uint32_t away = 0;
    for (int i = 0; i < 25 && away != kRest; ++i) {  // a loaded machine draws the next frame late
        test::pause_ms(200);
        away = screen_pixel(dir, x, y);
    }
    EXPECT_EQ(away, kRest);
    test::xdotool({"mousemove", std::to_string((r[0] + r[2]) / 2), std::to_string(y)});
    uint32_t over = away;
    for (int i = 0; i < 25 && over != kHovered; ++i) {
        test::pause_ms(200);
        over = screen_pixel(dir, x, y);
    }
    EXPECT_EQ(over, kHovered);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
}

TEST(BarButtonHover, TheHoveredButtonShowsTheHoveredOutlineUnderXvfb) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        hover_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "bar-button-hover");
}

}  // namespace
}  // namespace orvane
