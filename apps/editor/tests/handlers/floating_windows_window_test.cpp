// Floating document windows under a real mouse: in a window under Xvfb, xdotool drags a
// floating window's bottom edge with the brush active (the window grows and nothing is
// painted), presses the title bar of the window lying behind (its document becomes the
// active one) and clicks that window's close button (the document docks back into the
// Tabs arrangement), and drags a window's title past the document area's right edge
// (it stays inside). Each test starts itself again under xvfb-run; the child starts the
// program and moves the X server's pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "FloatingWindowsWindow.BorderDragResizesAndPressesActivateAndDock";
constexpr const char* kChildVariable = "ORVANE_FLOATING_WINDOWS_TEST_DIR";

using test::list_size_at;
using test::state_file;
using test::text_at;

// The state's floating window bodies.
std::vector<test::SnapshotRect> window_rects(const JsonValue& state) {
    return test::rects_at(state, "floating_window_rects");
}

std::string n(double v) { return std::to_string(std::lround(v)); }

// Waits for a state the script writes, then 200 ms so that it is written whole.
void wait_for(const test::WindowedRun& run, const std::filesystem::path& file) { run.wait_for(file, 900, 200); }

// The program over `pages` with the script's steps, and `drive` moving the pointer while
// it runs; the run's states are read by the caller.
void window_run(const std::filesystem::path& dir, const std::vector<std::string>& pages, const std::string& script,
                const std::function<void(const test::WindowedRun&)>& drive) {
    std::vector<std::string> args = pages;
    args.insert(args.end(), {"--lang", "en"});
    test::WindowedRun run({.dir = dir, .script = script, .args = args});
    drive(run);
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png", other = dir / "other.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1000x600", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + other.string()}).exit_code, 0);

    // The bottom edge dragged 80 points down with the brush: the window grows, nothing is painted.
    const auto ready = dir / "ready.json", done = dir / "done.json";
    window_run(dir, {page.string()},
               "wait 5000\nthen-action window.arrange.float\nwait 500\nthen-tool brush\nwait 500\nstate " +
                   ready.string() + "\nwait 12000\nstate " + done.string() + "\nquit\n",
               [&](const test::WindowedRun& run) {
                   wait_for(run, ready);
                   const auto rects = window_rects(state_file(ready));
                   ASSERT_EQ(rects.size(), 1u);
                   const double x = rects[0][0] + rects[0][2] / 2.0, bottom = rects[0][1] + rects[0][3];
                   test::xdotool({"mousemove", n(x), n(bottom - 2.0)});
                   test::pause_ms(400);
                   test::xdotool({"mousedown", "1"});
                   test::pause_ms(200);
                   for (int step = 1; step <= 8; ++step) {
                       test::xdotool({"mousemove", n(x), n(bottom - 2.0 + 10.0 * step)});
                       test::pause_ms(60);
                   }
                   test::pause_ms(300);
                   test::xdotool({"mouseup", "1"});
               });
    const JsonValue before = state_file(ready), after = state_file(done);
    const auto grown = window_rects(after), first = window_rects(before);
    ASSERT_EQ(grown.size(), 1u) << test::read_text(done).substr(0, 400);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GE(grown[0][3] - first[0][3], 60.0) << "the window did not grow from its bottom edge";
    EXPECT_EQ(grown[0][1], first[0][1]);
    EXPECT_EQ(list_size_at(after, "undo"), list_size_at(before, "undo")) << "the drag painted";

    // Two cascaded windows, the second on top and active: a press on the first one's title
    // bar, where the second does not cover it, makes its document active; its close
    // button then docks it back as the active tab.
    const auto cascaded = dir / "cascaded.json", pressed = dir / "pressed.json", closed = dir / "closed.json";
    window_run(dir, {page.string(), other.string()},
               "wait 5000\nthen-action window.arrange.cascade\nwait 800\nstate " + cascaded.string() +
                   "\nwait 6000\nstate " + pressed.string() + "\nwait 6000\nstate " + closed.string() + "\nquit\n",
               [&](const test::WindowedRun& run) {
                   wait_for(run, cascaded);
                   const auto rects = window_rects(state_file(cascaded));
                   ASSERT_EQ(rects.size(), 2u);
                   const double title_y = rects[0][1] - 10.0;
                   test::xdotool({"mousemove", n(rects[0][0] + 12.0), n(title_y)});
                   test::pause_ms(400);
                   test::xdotool({"click", "1"});
                   wait_for(run, pressed);
                   test::xdotool({"mousemove", n(rects[0][0] + rects[0][2] - 14.0), n(title_y)});
                   test::pause_ms(400);
                   test::xdotool({"click", "1"});
               });
    const JsonValue c = state_file(cascaded), p = state_file(pressed), d = state_file(closed);
    EXPECT_EQ(text_at(c, "document"), "other");
    EXPECT_EQ(text_at(p, "document"), "page") << "the press on the title bar did not activate its window";
    EXPECT_EQ(list_size_at(p, "floating"), 2u);
    EXPECT_EQ(text_at(d, "document"), "page");
    EXPECT_EQ(text_at(d, "arrange"), "Tabs");
    EXPECT_EQ(list_size_at(d, "floating"), 1u) << test::read_text(closed).substr(0, 400);
}

// A floating window's title dragged by the real pointer far past the document area's
// right edge: the window stops with its right edge on the area's (the area is twice the
// window's first width from its left edge, 80 points left of the window's first place)
// and keeps its size and height.
void drag_past_the_edge(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
    const auto ready = dir / "ready.json", done = dir / "done.json";
    window_run(dir, {page.string()},
               "wait 5000\nthen-action window.arrange.float\nwait 800\nstate " + ready.string() + "\nwait 8000\nstate " +
                   done.string() + "\nquit\n",
               [&](const test::WindowedRun& run) {
                   wait_for(run, ready);
                   const auto rects = window_rects(state_file(ready));
                   ASSERT_EQ(rects.size(), 1u);
                   const double x = rects[0][0] + 150.0, y = rects[0][1] - 9.0;
                   test::xdotool({"mousemove", n(x), n(y)});
                   test::pause_ms(400);
                   test::xdotool({"mousedown", "1"});
                   test::pause_ms(200);
                   for (int step = 1; step <= 12; ++step) {
                       test::xdotool({"mousemove", n(x + 90.0 * step), n(y)});
                       test::pause_ms(60);
                   }
                   test::pause_ms(300);
                   test::xdotool({"mouseup", "1"});
               });
    const auto first = window_rects(state_file(ready)), last = window_rects(state_file(done));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u) << test::read_text(done).substr(0, 400);
    const double area_right = first[0][0] - 80.0 + 2.0 * first[0][2];
    EXPECT_GT(last[0][0], first[0][0] + 100.0) << "the window did not follow the drag";
    EXPECT_NEAR(last[0][0] + last[0][2], area_right, 0.5) << "the window left the document area";
    EXPECT_EQ(last[0][1], first[0][1]);
    EXPECT_EQ(last[0][2], first[0][2]);
}

TEST(FloatingWindowsWindow, ATitleDraggedPastTheAreasEdgeStaysInside) {
    constexpr const char* kName = "FloatingWindowsWindow.ATitleDraggedPastTheAreasEdgeStaysInside";
    constexpr const char* kVariable = "ORVANE_FLOATING_EDGE_TEST_DIR";
    if (const char* child_dir = std::getenv(kVariable)) {
        drag_past_the_edge(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kName, kVariable, "floating-edge-window");
}

TEST(FloatingWindowsWindow, BorderDragResizesAndPressesActivateAndDock) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "floating-windows-window");
}

}  // namespace
}  // namespace orvane
