// OK of a filter's dialog on a 6000 × 4000 picture in a window under Xvfb: the frames go
// on while the layer's new pixels are worked out beside them (a zoom in the meantime is
// drawn), with the busy pointer (in the state, and on the X server the system's watch)
// and a progress line in the status bar; the filter follows as one step. Escape while the work runs drops it: the
// undo list and the picture on the screen stay as before the OK. Ctrl+I, typed on the X
// server, goes the same way, and Invert follows as one step. The test starts itself again under xvfb-run; the
// child plays scripts, types, reads the pointer and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/pointer_picture.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "OpCommitWindow.TheFilterIsWorkedOutBesideTheFramesAndEscapeDropsIt";
constexpr const char* kChildVariable = "ORVANE_OP_COMMIT_WINDOW_DIR";
constexpr const char* kBusy = "system:Progress";
constexpr const char* kOp = "filter.stylize.emboss";
constexpr const char* kLabel = "Emboss";
constexpr uint32_t kRed = 0xFF0000;

bool progress_line(const std::string& status) {
    return status.starts_with(std::string(kLabel) + ": applying, ") && status.ends_with("% done (Esc stops)");
}

// The state before the dialog, the dialog and its OK, a state soon after, then `after`.
std::string ok_script(const std::filesystem::path& before, const std::filesystem::path& busy, const std::string& after) {
    return "wait 5000\nstate " + before.string() + "\nwait 2500\nthen-action " + kOp +
           "\nwait 2500\nkey Return\nwait 60\nstate " + busy.string() + "\n" + after;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The colour of a canvas point left of where the dialog stands.
uint32_t canvas_colour(const std::filesystem::path& shot) { return test::read_frame_pixels(shot).at(150, 450); }

void window_run(const std::filesystem::path& dir) {
    const auto photo = dir / "red.png";
    ASSERT_TRUE(test::write_solid_png(photo, 6000, 4000, kRed));
    const std::vector<std::string> args = {photo.string(), "--lang", "en"};
    std::filesystem::create_directories(dir / "commit");
    std::filesystem::create_directories(dir / "escape");
    {
        const auto before = dir / "before.json", busy = dir / "busy.json", answered = dir / "answered.json",
                   done = dir / "done.json";
        // On a quiet machine the filter takes about a second, less than python takes to start
        // once it is under way: the pointer is watched from before the run, and read as it
        // was when the busy state was written.
        test::PointerWatch pointer_watch(dir / "pointer");
        ASSERT_TRUE(pointer_watch.wait_ready());
        test::WindowedRun run(
            {.dir = dir / "commit",
             .script = ok_script(before, busy,
                                 "then-action view.zoom_in\nwait 60\nstate " + answered.string() + "\nwait 20000\nstate " +
                                     done.string() + "\nwait 3000\nquit\n"),
             .args = args});
        ASSERT_TRUE(run.wait_for(before, 600, 500));
        const auto before_shot = dir / "before.png", done_shot = dir / "done.png";
        ASSERT_TRUE(run.screenshot(before_shot));
        test::xdotool({"mousemove", "150", "450"});
        ASSERT_TRUE(run.wait_for(busy, 600, 0));
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const std::vector<std::string> busy_pointer = test::pointer_at(pointer_watch.stop(), test::file_time_seconds(busy));
        const std::vector<std::string> idle_pointer = test::pointer_picture();
        ASSERT_TRUE(run.screenshot(done_shot));
        const JsonValue working = test::state_file(busy), later = test::state_file(answered),
                        finished = test::state_file(done);
        EXPECT_EQ(test::key_text(working, "dialog"), "null") << "the dialog closed on OK";
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "the pointer says the filter is under way";
        EXPECT_TRUE(progress_line(test::text_at(working, "status"))) << test::text_at(working, "status");
        EXPECT_EQ(test::key_text(working, "undo"), "[]") << "nothing is recorded while the work runs";
        EXPECT_GT(test::number_at(later, "zoom"), test::number_at(working, "zoom")) << "the window answered meanwhile";
        EXPECT_EQ(test::text_at(later, "cursor"), kBusy) << "the zoom came while the work ran";
        EXPECT_EQ(test::key_text(later, "undo"), "[]");
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(test::key_text(finished, "undo"), std::string("[\"") + kLabel + "\"]");
        EXPECT_NE(busy_pointer, idle_pointer) << "the X server showed the busy pointer while the work ran";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
        // With the window gone the root window shows the X cursor font's watch: the busy
        // pointer was one of its pictures.
        const std::vector<std::vector<std::string>> watch = test::font_cursor_pictures(test::kCursorFontWatch);
        ASSERT_FALSE(watch.empty()) << "no picture of the watch";
        EXPECT_NE(std::find(watch.begin(), watch.end(), busy_pointer), watch.end())
            << "the busy pointer is the system's watch:\n" << join_lines(busy_pointer);
        EXPECT_EQ(canvas_colour(before_shot), kRed);
        EXPECT_NE(canvas_colour(done_shot), kRed) << "the filtered picture shows";
    }
    {
        const auto before = dir / "escape-before.json", busy = dir / "escape-busy.json", dropped = dir / "dropped.json",
                   later = dir / "later.json";
        test::WindowedRun run({.dir = dir / "escape",
                               .script = ok_script(before, busy,
                                                   "key Escape\nwait 150\nstate " + dropped.string() + "\nwait 8000\nstate " +
                                                       later.string() + "\nwait 3000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(later, 1200, 500));
        const auto later_shot = dir / "later.png";
        ASSERT_TRUE(run.screenshot(later_shot));
        const JsonValue working = test::state_file(busy), after_escape = test::state_file(dropped),
                        after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "Escape came while the filter was worked out";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy) << "Escape dropped the work at once";
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "undo"), "[]") << "no step was added";
        EXPECT_EQ(test::text_at(after_work, "status"), "");
        EXPECT_EQ(canvas_colour(later_shot), kRed) << "the picture is the one of before the OK";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        // Ctrl+I typed on the X server goes beside the frames as the OK above does, but
        // over this picture it lasts a frame or two, too short for states a slot apart to
        // be sure to catch; the run log's commit line (written when work done beside the
        // frames is recorded) says where it ran, and the step and the picture follow.
        std::filesystem::create_directories(dir / "invert");
        const auto before = dir / "invert-before.json", done = dir / "invert-done.json";
        test::WindowedRun run({.dir = dir / "invert",
                               .script = "wait 5000\nthen-action view.fit_on_screen\nwait 2500\nstate " + before.string() +
                                         "\nwait 20000\nstate " + done.string() + "\nwait 2000\nquit\n",
                               .args = args,
                               .env = {"ORVANE_FRAME_LOG=1"}});
        test::xdotool({"mousemove", "150", "450"});
        ASSERT_TRUE(run.wait_for(before, 600, 0));
        test::xdotool({"key", "ctrl+i"});
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const auto done_shot = dir / "invert-done.png";
        ASSERT_TRUE(run.screenshot(done_shot));
        EXPECT_EQ(test::key_text(test::state_file(before), "undo"), "[]");
        const JsonValue finished = test::state_file(done);
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(test::key_text(finished, "undo"), "[\"Invert\"]");
        EXPECT_EQ(canvas_colour(done_shot), 0x00FFFFu) << "the inverted picture shows";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
        EXPECT_NE(run.run_log().find("\ncommit image.adjust.invert "), std::string::npos)
            << "Invert was worked out beside the frames:\n" << run.run_log();
    }
}

TEST(OpCommitWindow, TheFilterIsWorkedOutBesideTheFramesAndEscapeDropsIt) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "op-commit-window");
}

}  // namespace
}  // namespace orvane
