// The borderless window's caption and borders in a real window under Xvfb with a window
// manager (openbox): a double click on the caption area the menu bar leaves free restores
// the maximised window to its size, a drag there moves it by the pointer's way, and a
// drag on its right border widens it. The test starts itself again under xvfb-run; the
// child starts the window manager and the program and reads the window's geometry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "WindowCaptionWindow.ADoubleClickRestoresADragMovesAndABorderResizes";
constexpr const char* kChildVariable = "ORVANE_WINDOW_CAPTION_DIR";

using test::pause_ms;
using test::xdotool;

// The program's window, found by its class.
std::string program_window() {
    for (int i = 0; i < 60; ++i) {
        std::istringstream found(test::run_tool({"xdotool", "search", "--classname", "^orvane$"}).out);
        std::string id;
        if (std::getline(found, id) && !id.empty()) return id;
        pause_ms(250);
    }
    return {};
}

// X, Y, WIDTH and HEIGHT of the window's frame on the screen.
std::map<std::string, int> geometry(const std::string& window) {
    std::map<std::string, int> out;
    std::istringstream lines(test::run_tool({"xdotool", "getwindowgeometry", "--shell", window}).out);
    for (std::string line; std::getline(lines, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    return out;
}

void window_run(const std::filesystem::path& dir) {
    std::thread manager([] { (void)test::run_tool({"timeout", "60", "openbox", "--sm-disable"}); });
    pause_ms(1500);
    test::WindowedRun run({.dir = dir, .script = "wait 20000\nquit\n", .args = {"--lang", "en", "--size", "1000x700"}});
    const std::string window = program_window();
    ASSERT_FALSE(window.empty()) << "no window of the program";
    pause_ms(3000);
    const auto maximised = geometry(window);
    EXPECT_EQ(maximised.at("WIDTH"), 1440) << "the window starts maximised";
    // The caption lies right of the menu titles, left of the three caption buttons.
    const auto click_caption = [&](const std::map<std::string, int>& g, int x) {
        xdotool({"mousemove", std::to_string(g.at("X") + x), std::to_string(g.at("Y") + 10)});
        pause_ms(200);
    };
    click_caption(maximised, 1000);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    pause_ms(1500);
    const auto restored = geometry(window);
    EXPECT_EQ(restored.at("WIDTH"), 1000) << "a double click on the caption restores the window";
    EXPECT_EQ(restored.at("HEIGHT"), 700);

    click_caption(restored, 700);
    xdotool({"mousedown", "1"});
    pause_ms(300);
    for (const auto& [dx, dy] : {std::pair{50, 40}, std::pair{100, 80}}) {
        xdotool({"mousemove", std::to_string(restored.at("X") + 700 + dx), std::to_string(restored.at("Y") + 10 + dy)});
        pause_ms(250);
    }
    xdotool({"mouseup", "1"});
    pause_ms(1000);
    const auto moved = geometry(window);
    EXPECT_EQ(moved.at("X"), restored.at("X") + 100) << "the caption's drag moves the window";
    EXPECT_EQ(moved.at("Y"), restored.at("Y") + 80);
    EXPECT_EQ(moved.at("WIDTH"), 1000);

    const int edge_x = moved.at("X") + moved.at("WIDTH") - 3, mid_y = moved.at("Y") + moved.at("HEIGHT") / 2;
    xdotool({"mousemove", std::to_string(edge_x), std::to_string(mid_y)});
    pause_ms(200);
    xdotool({"mousedown", "1"});
    pause_ms(300);
    xdotool({"mousemove", std::to_string(edge_x + 60), std::to_string(mid_y)});
    pause_ms(300);
    xdotool({"mouseup", "1"});
    pause_ms(1000);
    const auto wider = geometry(window);
    EXPECT_GT(wider.at("WIDTH"), moved.at("WIDTH") + 40) << "the right border's drag widens the window";
    EXPECT_EQ(wider.at("X"), moved.at("X"));
    EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    (void)test::run_tool({"openbox", "--exit"});
    manager.join();
}

TEST(WindowCaptionWindow, ADoubleClickRestoresADragMovesAndABorderResizes) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("openbox", "openbox"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "window-caption");
}

}  // namespace
}  // namespace orvane
