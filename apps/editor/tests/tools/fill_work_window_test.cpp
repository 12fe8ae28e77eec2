// A Paint Bucket click and a Quick Selection stroke of a wide brush on a 6000 × 4000
// picture in a window under Xvfb: the frames go on while the work is done beside them,
// with the busy pointer, a status line with the share done and the old picture on the
// canvas; the result follows as one step, and Escape while the work runs drops it,
// leaving the document as it was. The test starts itself again under xvfb-run; the
// child plays scripts and reads the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "FillWorkWindow.TheWorkComesBesideTheFramesWithItsShareAndEscapeDropsIt";
constexpr const char* kChildVariable = "ORVANE_FILL_WORK_WINDOW_DIR";
constexpr const char* kBusy = "system:Progress";
constexpr uint32_t kRed = 0xFF0000;

struct GestureCase {
    const char* what;
    const char* tool;
    std::string before;   // script lines before the gesture
    std::string gesture;  // the gesture's line
    const char* status_head;
    const char* step;                 // the one step it leaves
    const char* selection_after;      // the selection it leaves (the state's text)
    bool canvas_changes;              // whether the pixels under the gesture change
    int work_ms;                      // time enough for the work to end on a loaded machine
};

// A canvas point away from the click, where the tool's own cursor is drawn.
constexpr uint32_t kCanvasX = 400, kCanvasY = 300;
// How long the escape run looks on after Escape: longer than the work takes on an idle
// machine, so a result that was not dropped would show.
constexpr int kLookAfterEscapeMs = 8000;

std::string keys(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line + "\n";
    return out;
}

// The gesture, a state soon after, then `after`. Each run stays up a few seconds after its
// last state, so that the screen the test reads after it is still the program's.
std::string gesture_script(const GestureCase& c, const std::filesystem::path& busy, const std::string& after) {
    return "wait 5000\n" + c.before + c.gesture + "\nwait 60\nstate " + busy.string() + "\n" + after;
}

bool starts_and_ends(const std::string& s, const std::string& head, const std::string& tail) {
    return s.size() >= head.size() + tail.size() && s.starts_with(head) && s.ends_with(tail);
}

void gesture_runs(const std::filesystem::path& dir, const GestureCase& c) {
    SCOPED_TRACE(c.what);
    const auto photo = dir / "red.png";
    if (!std::filesystem::exists(photo)) {
        ASSERT_TRUE(test::write_solid_png(photo, 6000, 4000, kRed));
    }
    const std::vector<std::string> args = {photo.string(), "--lang", "en", "--tool", c.tool};
    const auto done_dir = dir / (std::string(c.tool) + "-done"), escape_dir = dir / (std::string(c.tool) + "-escape");
    std::filesystem::create_directories(done_dir);
    std::filesystem::create_directories(escape_dir);
    {
        const auto busy = done_dir / "busy.json", done = done_dir / "done.json";
        const auto busy_shot = done_dir / "busy.png", done_shot = done_dir / "done.png";
        test::WindowedRun run({.dir = done_dir,
                               .script = gesture_script(c, busy, "wait " + std::to_string(c.work_ms) + "\nstate " + done.string() +
                                                                     "\nwait 4000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(busy, 900, 0));
        ASSERT_TRUE(run.screenshot(busy_shot));
        const JsonValue working = test::state_file(busy);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "the pointer says the work is under way";
        EXPECT_TRUE(starts_and_ends(test::text_at(working, "status"), c.status_head, "% (Esc stops)"))
            << test::text_at(working, "status");
        EXPECT_EQ(test::key_text(working, "undo"), "[]") << "no step while the work runs";
        EXPECT_EQ(test::read_frame_pixels(busy_shot).at(kCanvasX, kCanvasY), kRed) << "the old picture stays meanwhile";
        ASSERT_TRUE(run.wait_for(done, 1500, 300));
        ASSERT_TRUE(run.screenshot(done_shot));
        const JsonValue finished = test::state_file(done);
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(test::key_text(finished, "undo"), std::string("[\"") + c.step + "\"]");
        EXPECT_EQ(test::key_text(finished, "selection"), c.selection_after);
        if (c.canvas_changes) {
            EXPECT_NE(test::read_frame_pixels(done_shot).at(kCanvasX, kCanvasY), kRed) << "the fill shows";
        }
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        const auto busy = escape_dir / "busy.json", dropped = escape_dir / "dropped.json", later = escape_dir / "later.json";
        test::WindowedRun run({.dir = escape_dir,
                               .script = gesture_script(c, busy, "key Escape\nwait 150\nstate " + dropped.string() +
                                                                     "\nwait " + std::to_string(kLookAfterEscapeMs) +
                                                                     "\nstate " + later.string() +
                                                                     "\nwait 4000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(later, 1500, 500));
        const auto later_shot = escape_dir / "later.png";
        ASSERT_TRUE(run.screenshot(later_shot));
        const JsonValue working = test::state_file(busy), after_escape = test::state_file(dropped),
                        after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "Escape came while the work ran";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy) << "Escape dropped the work at once";
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "selection"), "null") << "the dropped result never shows";
        EXPECT_EQ(test::key_text(after_work, "undo"), "[]") << "no step was added";
        EXPECT_EQ(test::read_frame_pixels(later_shot).at(kCanvasX, kCanvasY), kRed) << "the picture is as it was";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
}

void window_runs(const std::filesystem::path& dir) {
    // The stroke's brush is widened to 2000 pixels with the bracket key first: each dab
    // searches the whole picture.
    const GestureCase cases[] = {
        {"a bucket click", "paint_bucket", "", "click 720,450", "Paint Bucket Tool: working out the fill, ", "Paint Bucket",
         "null", true, 30000},
        {"a wide quick selection stroke", "quick_select", keys("key ]", 55), "drag 620,400,820,500",
         "Quick Selection Tool: working out the selection, ", "Select", "[0,0,6000,4000]", false, 45000},
    };
    for (const GestureCase& c : cases) gesture_runs(dir, c);
}

TEST(FillWorkWindow, TheWorkComesBesideTheFramesWithItsShareAndEscapeDropsIt) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "fill-work-window");
}

}  // namespace
}  // namespace orvane
