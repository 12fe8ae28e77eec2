// The Search window's results clicked with a real mouse under Xvfb, driven by xdotool:
// the press and the release reach the program as the window system sends them, and the
// result under them runs. The test starts itself again under xvfb-run; the child starts
// the program and moves the X server's pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "CommandSearchWindow.AResultClickedWithTheRealMouseRuns";
constexpr const char* kChildVariable = "ORVANE_COMMAND_SEARCH_WINDOW_TEST_DIR";

using test::pause_ms;
using test::xdotool;

void clicked_result(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "xc:rgb(200,100,50)", "PNG24:" + page.string()}).exit_code,
              0);
    const auto ready = dir / "ready.json", after = dir / "after.json";
    // Edit > Search with "Invert" typed: the window at (60, 60) lists "Image › Adjustments
    // › Invert" in its first row under the field, at y 119.
    test::WindowedRun run({.dir = dir,
                           .script = "wait 4000\nthen-action edit.search\nwait 300\ntype Invert\nwait 500\nstate " +
                                     ready.string() + "\nwait 12000\nstate " + after.string() + "\nquit\n",
                           .args = {page.string(), "--lang", "en"}});
    ASSERT_TRUE(run.wait_for(ready, 600, 300));
    xdotool({"mousemove", "150", "119"});
    pause_ms(400);
    xdotool({"click", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const std::string before = test::read_text(ready), state = test::read_text(after);
    EXPECT_NE(before.find("\"dialog\":\"edit.search\""), std::string::npos) << before.substr(0, 300);
    EXPECT_NE(state.find("\"undo\":[\"Invert\"]"), std::string::npos) << state.substr(0, 300);
    EXPECT_EQ(state.find("\"dialog\":\"edit.search\""), std::string::npos);
}

TEST(CommandSearchWindow, AResultClickedWithTheRealMouseRuns) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        clicked_result(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "command-search-window");
}

}  // namespace
}  // namespace orvane
