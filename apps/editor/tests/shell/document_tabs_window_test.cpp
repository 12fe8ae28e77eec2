// The document tabs under a real mouse: in a window under Xvfb with three documents,
// xdotool drags the active document's layer row over the first document's tab (the tab
// shows the #3D87F5 drop outline inside it, the source's tab none, seen in a screenshot
// taken while the button is held), then clicks the × of an inactive tab (that document
// closes). The test starts itself again under xvfb-run; the child starts the program and
// moves the X server's pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "DocumentTabsWindow.ALayerHeldOverATabOutlinesItAndTheCrossClosesAnInactiveTab";
constexpr const char* kChildVariable = "ORVANE_DOCUMENT_TABS_TEST_DIR";
constexpr uint32_t kDropOutline = 0x3D87F5, kSelectedRow = 0x3D3D3D;

using Rect = test::SnapshotRect;
using test::state_file;
using test::text_at;

// The tabs' rectangles in tab order.
std::vector<Rect> tab_rects(const JsonValue& state) { return test::rects_at(state, "document_tab_rects"); }

std::string n(double v) { return std::to_string(std::lround(v)); }

test::FramePixels screen(const std::filesystem::path& dir) {
    const auto shot = dir / "screen.png";
    EXPECT_TRUE(test::screen_shot("PNG32:" + shot.string()));
    return test::read_frame_pixels(shot);
}

size_t outline_pixels(const test::FramePixels& p, const Rect& tab) {
    return p.count(kDropOutline, uint32_t(tab[0]), uint32_t(tab[1]), uint32_t(tab[0] + tab[2]), uint32_t(tab[1] + tab[3]));
}

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    std::vector<std::string> args;
    for (const char* name : {"first", "second", "third"}) {
        const auto page = dir / (std::string(name) + ".png");
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
        args.push_back(page.string());
    }
    args.insert(args.end(), {"--lang", "en"});
    const auto ready = dir / "ready.json", dropped = dir / "dropped.json", done = dir / "done.json";
    test::WindowedRun run({.dir = dir,
                           .script = "wait 5000\nstate " + ready.string() + "\nwait 10000\nstate " + dropped.string() +
                                     "\nwait 6000\nstate " + done.string() + "\nquit\n",
                           .args = args});
    run.wait_for(ready, 900, 300);
    const JsonValue shown = state_file(ready);
    EXPECT_EQ(text_at(shown, "document"), "third");
    const auto tabs = tab_rects(shown);
    ASSERT_EQ(tabs.size(), 3u);

    // The only layer's row is the lowest one filled as selected (40 points high) in the dock.
    const test::FramePixels before = screen(dir);
    uint32_t row_y = 0;
    for (uint32_t y = before.height - 1; y > before.height / 2 && row_y == 0; --y)
        if (before.at(before.width - 60, y) == kSelectedRow) row_y = y - 19;
    ASSERT_NE(row_y, 0u) << "no selected layer row";
    EXPECT_EQ(outline_pixels(before, tabs[0]), 0u);

    // Press on the row, move over the first tab in steps, and look while holding.
    test::xdotool({"mousemove", n(before.width - 140.0), std::to_string(row_y)});
    test::pause_ms(400);
    test::xdotool({"mousedown", "1"});
    test::pause_ms(200);
    const double tx = tabs[0][0] + tabs[0][2] / 2.0, ty = tabs[0][1] + tabs[0][3] / 2.0;
    const double fx = before.width - 140.0, fy = row_y;
    for (int step = 1; step <= 10; ++step) {
        test::xdotool({"mousemove", n(fx + (tx - fx) * step / 10.0), n(fy + (ty - fy) * step / 10.0)});
        test::pause_ms(60);
    }
    test::FramePixels held = screen(dir);
    for (int i = 0; i < 20 && outline_pixels(held, tabs[0]) == 0; ++i) {  // a loaded machine draws late
        test::pause_ms(200);
        held = screen(dir);
    }
    // A 1.5-point stroke inside the tab shrunk by 1: its outer pixel rings the tab.
    EXPECT_GE(outline_pixels(held, tabs[0]), size_t(2.0 * (tabs[0][2] + tabs[0][3]) - 24.0)) << "pressed at row " << row_y;
    // The 1.5-px stroke covers left + 1 … left + 2.5: its first column whole, none past it.
    EXPECT_EQ(held.at(uint32_t(tabs[0][0]) + 1, uint32_t(ty)), kDropOutline);
    EXPECT_EQ(held.at(uint32_t(tabs[0][0]) + 3, uint32_t(ty)), 0x0B0B0Bu);
    EXPECT_EQ(held.at(uint32_t(tabs[0][0]), uint32_t(ty)), 0x0B0B0Bu) << "the outline lies inside the tab";
    EXPECT_EQ(outline_pixels(held, tabs[2]), 0u) << "the source document's own tab is outlined";
    test::xdotool({"mouseup", "1"});

    // Dropped there, the layer's copy makes the first document changed ("first*"), and
    // the tabs after it move: the × of the second tab, inactive and unchanged, is found
    // again, and closes it.
    run.wait_for(dropped, 900, 300);
    const JsonValue after_drop = state_file(dropped);
    EXPECT_EQ(text_at(after_drop, "document"), "first");
    const auto moved = tab_rects(after_drop);
    ASSERT_EQ(moved.size(), 3u);
    test::xdotool({"mousemove", n(moved[1][0] + moved[1][2] - 14.0), n(moved[1][1] + moved[1][3] / 2.0)});
    test::pause_ms(400);
    test::xdotool({"click", "1"});
    const test::ProgramRun& program = run.stop();
    EXPECT_EQ(program.exit_code, 0) << program.err;
    const JsonValue after = state_file(done);
    ASSERT_EQ(after.kind(), JsonValue::Kind::Object) << test::read_text(done);
    EXPECT_EQ(tab_rects(after).size(), 2u);
    EXPECT_NE(text_at(after, "document"), "second");
}

TEST(DocumentTabsWindow, ALayerHeldOverATabOutlinesItAndTheCrossClosesAnInactiveTab) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "document-tabs-window");
}

}  // namespace
}  // namespace orvane
