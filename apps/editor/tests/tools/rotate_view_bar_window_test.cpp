// The rotate view tool's bar under a real mouse: in a window under Xvfb, xdotool drags
// the angle field to the right (the view turns by the distance dragged, one degree a
// point) and then clicks Reset View (the view is straight again), each control found
// where the frame noted it. The test starts itself again under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "RotateViewBarWindow.TheAngleFieldDragsAndResetViewStraightensUnderARealMouse";
constexpr const char* kChildVariable = "ORVANE_ROTATE_BAR_WINDOW_TEST_DIR";

using test::pause_ms;

bool xdotool(const std::vector<std::string>& words) {
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), words.begin(), words.end());
    return test::run_tool(args).exit_code == 0;
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", dragged = dir / "dragged.json", reset = dir / "reset.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nthen-tool rotate_view\nwait 300\nstate " + ready.string() +
                                     "\nwait 6000\nstate " + dragged.string() + "\nwait 5000\nstate " +
                                     reset.string() + "\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    ASSERT_TRUE(run.wait_for(ready, 600, 300));
    const JsonValue shown = test::state_file(ready);
    const auto field = test::control_centre(shown, "rotate_view.angle");
    const auto button = test::control_centre(shown, "rotate_view.reset");
    ASSERT_TRUE(field && button);
    const std::string fx = std::to_string((*field)[0]), fy = std::to_string((*field)[1]);
    // Press on the field, move right in small steps, release.
    EXPECT_TRUE(xdotool({"mousemove", fx, fy}));
    pause_ms(300);
    EXPECT_TRUE(xdotool({"mousedown", "1"}));
    for (int dx = 5; dx <= 60; dx += 5) {
        pause_ms(40);
        EXPECT_TRUE(xdotool({"mousemove", std::to_string((*field)[0] + dx), fy}));
    }
    pause_ms(200);
    EXPECT_TRUE(xdotool({"mouseup", "1"}));
    ASSERT_TRUE(run.wait_for(dragged, 120, 300));
    const double turned = test::number_at(test::state_file(dragged), "view_angle");
    EXPECT_GT(turned, 30.0);
    EXPECT_LE(turned, 60.0);
    EXPECT_TRUE(xdotool({"mousemove", std::to_string((*button)[0]), std::to_string((*button)[1])}));
    pause_ms(300);
    EXPECT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(run.wait_for(reset, 120, 300));
    EXPECT_EQ(test::number_at(test::state_file(reset), "view_angle"), 0.0);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
}

TEST(RotateViewBarWindow, TheAngleFieldDragsAndResetViewStraightensUnderARealMouse) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "rotate-bar-window");
}

}  // namespace
}  // namespace orvane
