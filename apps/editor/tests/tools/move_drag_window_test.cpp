// A Move drag of a 6000 × 4000 layer by the real pointer in a window under Xvfb, each
// offset made beside the frames (no preview texture stands in): while the button is held
// the layer shows where the pointer has taken it, with nothing recorded yet; the release
// records one "Move" whose document is the same, byte for byte, as a windowless run's drag
// of the same points. The test starts itself again under xvfb-run; the child moves the X
// server's pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "MoveDragWindow.TheLayerFollowsTheRealPointerAndTheReleaseIsTheWindowlessDrag";
constexpr const char* kChildVariable = "ORVANE_MOVE_DRAG_WINDOW_DIR";
// Screen points of the drag inside the canvas of a 1440 × 900 window: its start, the point
// it is held at, its end.
constexpr int kFromX = 600, kFromY = 400, kMidX = 690, kMidY = 440, kToX = 800, kToY = 500;

using test::pause_ms;
using test::xdotool;

std::string points(int ax, int ay, int bx, int by) {
    return std::to_string(ax) + "," + std::to_string(ay) + "," + std::to_string(bx) + "," + std::to_string(by);
}

// A windowless run's drag from the start to (x, y), its state and (when `saved`) a copy of
// the document after it.
JsonValue windowless_drag(const std::filesystem::path& dir, const std::filesystem::path& page, int x, int y,
                          const std::filesystem::path& saved) {
    std::vector<std::string> args = {page.string(), "--lang", "en", "--snapshot", (dir / "windowless.png").string(),
                                     "--size", "1440x900", "--then-action", "layer.new.from_background", "--tool",
                                     "move", "--drag", points(kFromX, kFromY, x, y)};
    if (!saved.empty()) args.insert(args.end(), {"--then-action", "file.save_copy"});
    const test::ProgramRun run =
        test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR", "ORVANE_SAVE_PATH=" + saved.string()}, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    test::write_text(dir / "windowless.json", run.out);
    return test::state_file(dir / "windowless.json");
}

// The pointer from where it is to (x, y) in `steps` moves, as a hand drags.
void drag_to(int from_x, int from_y, int x, int y, int steps) {
    for (int i = 1; i <= steps; ++i) {
        xdotool({"mousemove", std::to_string(from_x + (x - from_x) * i / steps),
                 std::to_string(from_y + (y - from_y) * i / steps)});
        pause_ms(40);
    }
}

std::string canvas_area(const std::filesystem::path& shot) {
    return test::run_tool({"convert", shot.string(), "-crop", "700x500+300+200", "+repage", "txt:-"}).out;
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "6000x4000", "xc:none", "-fill", "#3080c0", "-draw",
                              "rectangle 700,500 4800,3300", "-fill", "#e04020", "-draw", "circle 2600,1800 2600,2900",
                              "PNG32:" + page.string()})
                  .exit_code,
              0);
    const auto reference = dir / "windowless-copy.png";
    const JsonValue held_there = windowless_drag(dir, page, kMidX, kMidY, {});
    const JsonValue dropped = windowless_drag(dir, page, kToX, kToY, reference);
    ASSERT_EQ(test::key_text(dropped, "undo"), "[\"Rename Layer\",\"Move\"]");
    ASSERT_TRUE(std::filesystem::exists(reference));

    std::filesystem::create_directories(dir / "window");
    const auto ready = dir / "ready.json", held = dir / "held.json", done = dir / "done.json";
    const auto copy = dir / "window-copy.png";
    test::WindowedRun run({.dir = dir / "window",
                           .script = "wait 6000\nthen-action layer.new.from_background\nthen-tool move\nwait 300\nstate " +
                                     ready.string() + "\nwait 8000\nstate " + held.string() + "\nwait 8000\nstate " +
                                     done.string() + "\nthen-action file.save_copy\nwait 2500\nquit\n",
                           .args = {page.string(), "--lang", "en"},
                           // Every offset is made beside the frames, as for a styled or covered layer.
                           .env = {"ORVANE_SAVE_PATH=" + copy.string(), "ORVANE_NO_MOVE_PREVIEW=1"}});
    ASSERT_TRUE(run.wait_for(ready, 900, 300));
    EXPECT_EQ(test::key_text(test::state_file(ready), "zoom"), test::key_text(dropped, "zoom"))
        << "the window shows the document as the windowless run does";
    const auto before_shot = dir / "before.png", held_shot = dir / "held.png";
    ASSERT_TRUE(run.screenshot(before_shot));
    xdotool({"mousemove", std::to_string(kFromX), std::to_string(kFromY)});
    pause_ms(300);
    xdotool({"mousedown", "1"});
    drag_to(kFromX, kFromY, kMidX, kMidY, 8);
    ASSERT_TRUE(run.wait_for(held, 200, 300));
    ASSERT_TRUE(run.screenshot(held_shot));
    drag_to(kMidX, kMidY, kToX, kToY, 8);
    pause_ms(200);
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(run.wait_for(done, 200, 2500));
    EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;

    const JsonValue holding = test::state_file(held), released = test::state_file(done);
    EXPECT_EQ(test::key_text(holding, "undo"), "[\"Rename Layer\"]") << "nothing is recorded while the button is held";
    EXPECT_EQ(test::key_text(holding, "active_bounds"), test::key_text(held_there, "active_bounds"))
        << "the layer shows where the pointer holds it";
    EXPECT_NE(canvas_area(held_shot), canvas_area(before_shot)) << "the frames drew the layer where it was taken";
    EXPECT_EQ(test::key_text(released, "undo"), test::key_text(dropped, "undo"));
    EXPECT_EQ(test::key_text(released, "active_bounds"), test::key_text(dropped, "active_bounds"));
    ASSERT_TRUE(std::filesystem::exists(copy));
    test::ToolOptions merged;
    merged.merge_err = true;
    const std::string differing =
        test::run_tool({"compare", "-metric", "AE", copy.string(), reference.string(), "null:"}, merged).out;
    EXPECT_EQ(differing.substr(0, differing.find_first_of(" \n")), "0") << "the moved document is the windowless drag's";
}

TEST(MoveDragWindow, TheLayerFollowsTheRealPointerAndTheReleaseIsTheWindowlessDrag) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "move-drag-window");
}

}  // namespace
}  // namespace orvane
