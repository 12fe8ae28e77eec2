// Rotate Canvas by 12.5° of a 6000 × 4000 picture in a window under Xvfb (about a second
// of resampling): the frames go on while the new canvas is worked out beside them (a zoom
// in the meantime is answered), with the busy pointer (in the state and on the X server)
// and a status line with the share done; the turn follows as one step. Escape while it runs
// drops it: the canvas and the undo list stay as they were. Then Image > Crop of a marquee
// on three layers of the picture: one step, the canvas cropped, nothing left busy. The
// test starts itself again under xvfb-run; the child plays scripts and reads the pointer.
#include <gtest/gtest.h>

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

constexpr const char* kTest = "CanvasChangeWindow.ATurnOfALargePictureLeavesTheWindowLiveAndACropFollows";
constexpr const char* kChildVariable = "ORVANE_CANVAS_CHANGE_WINDOW_DIR";
constexpr const char* kBusy = "system:Progress";

bool progress_line(const std::string& status) {
    return status.starts_with("Rotate Canvas: working out the new canvas, ") && status.ends_with("% (Esc stops)");
}

// The state, Rotate Canvas by 12.5° through its dialog, a state soon after, then `after`.
std::string turn_script(const std::filesystem::path& before, const std::filesystem::path& busy,
                        const std::string& after) {
    return "wait 5000\nstate " + before.string() +
           "\nthen-action image.rotate.arbitrary\nwait 2000\ntype 12.5\nwait 500\nkey Return\nwait 60\nstate " +
           busy.string() + "\n" + after;
}

void window_run(const std::filesystem::path& dir) {
    const auto photo = dir / "picture.png";
    std::vector<uint8_t> rgba(size_t(6000) * 4000 * 4);
    for (size_t i = 0, p = 0; i < rgba.size(); i += 4, ++p) {
        const size_t x = p % 6000, y = p / 6000;
        rgba[i] = uint8_t(x * 255 / 5999);
        rgba[i + 1] = uint8_t(y * 255 / 3999);
        rgba[i + 2] = uint8_t((x ^ y) & 255);
        rgba[i + 3] = 255;
    }
    ASSERT_TRUE(test::write_rgba_png(photo, 6000, 4000, rgba));
    const std::vector<std::string> args = {photo.string(), "--lang", "en", "--tool", "marquee_rect"};
    for (const char* sub : {"turn", "escape", "crop"}) std::filesystem::create_directories(dir / sub);
    {
        const auto before = dir / "before.json", busy = dir / "busy.json", answered = dir / "answered.json",
                   done = dir / "done.json";
        // The turn takes about a second on a quiet machine, about what python takes to start
        // on a busy one: the pointer is watched from before the run, and read as it was when
        // the busy state was written.
        test::PointerWatch watch(dir / "pointer");
        ASSERT_TRUE(watch.wait_ready());
        test::WindowedRun run({.dir = dir / "turn",
                               .script = turn_script(before, busy,
                                                     "then-action view.zoom_in\nwait 60\nstate " + answered.string() +
                                                         "\nwait 20000\nstate " + done.string() + "\nwait 2000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(before, 600, 500));
        test::xdotool({"mousemove", "150", "450"});
        ASSERT_TRUE(run.wait_for(busy, 600, 0));
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const std::vector<std::string> busy_pointer = test::pointer_at(watch.stop(), test::file_time_seconds(busy));
        const std::vector<std::string> idle_pointer = test::pointer_picture();
        const JsonValue working = test::state_file(busy), later = test::state_file(answered),
                        finished = test::state_file(done);
        EXPECT_EQ(test::key_text(working, "dialog"), "null") << "the dialog closed on OK";
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "the pointer says the turn is under way";
        EXPECT_TRUE(progress_line(test::text_at(working, "status"))) << test::text_at(working, "status");
        EXPECT_EQ(test::number_at(working, "width"), 6000) << "the canvas is as before meanwhile";
        EXPECT_EQ(test::key_text(working, "undo"), "[]");
        EXPECT_GT(test::number_at(later, "zoom"), test::number_at(working, "zoom")) << "the window answered meanwhile";
        EXPECT_EQ(test::text_at(later, "cursor"), kBusy) << "the zoom came while the turn was worked out";
        EXPECT_EQ(test::number_at(later, "width"), 6000);
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(test::key_text(finished, "undo"), "[\"Rotate Canvas\"]");
        EXPECT_GT(test::number_at(finished, "width"), 6000) << "the turned picture's canvas came";
        EXPECT_NE(busy_pointer, idle_pointer) << "the X server showed the busy pointer while the turn ran";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        const auto before = dir / "escape-before.json", busy = dir / "escape-busy.json", dropped = dir / "dropped.json",
                   later = dir / "later.json";
        test::WindowedRun run({.dir = dir / "escape",
                               .script = turn_script(before, busy,
                                                     "key Escape\nwait 150\nstate " + dropped.string() + "\nwait 8000\nstate " +
                                                         later.string() + "\nwait 2000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(later, 1200, 500));
        const JsonValue working = test::state_file(busy), after_escape = test::state_file(dropped),
                        after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "Escape came while the turn was worked out";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy) << "Escape dropped the work at once";
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "undo"), "[]") << "no step was added";
        EXPECT_EQ(test::number_at(after_work, "width"), 6000) << "the canvas is as it was";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        const auto marked = dir / "marked.json", done = dir / "cropped.json";
        test::WindowedRun run({.dir = dir / "crop",
                               .script = "wait 5000\nthen-action layer.new.via_copy\nthen-action layer.new.via_copy\n"
                                         "wait 1500\ndrag 430,310,910,650\nwait 1500\nstate " + marked.string() +
                                         "\nthen-action image.crop\nwait 5000\nstate " + done.string() +
                                         "\nwait 1000\nquit\n",
                               .args = args});
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const JsonValue before = test::state_file(marked), after = test::state_file(done);
        ASSERT_NE(test::key_text(before, "selection"), "null") << "the marquee was drawn";
        const std::string undo_before = test::key_text(before, "undo");
        EXPECT_EQ(test::key_text(after, "undo"), undo_before.substr(0, undo_before.size() - 1) + ",\"Crop\"]")
            << "the crop is one step after the marquee";
        EXPECT_LT(test::number_at(after, "width"), 6000) << "the crop came";
        EXPECT_NE(test::text_at(after, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(after, "status"), "");
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
}

TEST(CanvasChangeWindow, ATurnOfALargePictureLeavesTheWindowLiveAndACropFollows) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "canvas-change-window");
}

}  // namespace
}  // namespace orvane
