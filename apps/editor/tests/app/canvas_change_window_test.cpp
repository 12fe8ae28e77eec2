// Image > Crop of a marquee on a 6000 × 4000 picture of three layers in a window under
// Xvfb: the frames go on while the new canvas is worked out beside them (a zoom in the
// meantime is answered), with the busy pointer (in the state and on the X server) and a
// status line with the share done; the crop follows as one step. Escape while it runs
// drops it: the canvas and the undo list stay as they were. The test starts itself again
// under xvfb-run; the child plays scripts and reads the pointer.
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

constexpr const char* kTest = "CanvasChangeWindow.ACropOfALargePictureLeavesTheWindowLive";
constexpr const char* kChildVariable = "ORVANE_CANVAS_CHANGE_WINDOW_DIR";
constexpr const char* kBusy = "system:Progress";

bool progress_line(const std::string& status) {
    return status.starts_with("Crop: working out the new canvas, ") && status.ends_with("% (Esc stops)");
}

// Two copies of the photo, a marquee, the state, the crop, a state soon after, then `after`.
std::string crop_script(const std::filesystem::path& before, const std::filesystem::path& busy,
                        const std::string& after) {
    return "wait 5000\nthen-action layer.duplicate\nthen-action layer.duplicate\nwait 1500\n"
           "drag 430,310,910,650\nwait 1500\nstate " + before.string() +
           "\nthen-action image.crop\nwait 60\nstate " + busy.string() + "\n" + after;
}

void window_run(const std::filesystem::path& dir) {
    const auto photo = dir / "red.png";
    ASSERT_TRUE(test::write_solid_png(photo, 6000, 4000, 0xFF0000));
    const std::vector<std::string> args = {photo.string(), "--lang", "en", "--tool", "marquee_rect"};
    std::filesystem::create_directories(dir / "crop");
    std::filesystem::create_directories(dir / "escape");
    {
        const auto before = dir / "before.json", busy = dir / "busy.json", answered = dir / "answered.json",
                   done = dir / "done.json";
        test::WindowedRun run({.dir = dir / "crop",
                               .script = crop_script(before, busy,
                                                     "then-action view.zoom_in\nwait 60\nstate " + answered.string() +
                                                         "\nwait 20000\nstate " + done.string() + "\nwait 2000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(before, 600, 500));
        test::xdotool({"mousemove", "150", "450"});
        ASSERT_TRUE(run.wait_for(busy, 600, 0));
        const std::vector<std::string> busy_pointer = test::pointer_picture();
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const std::vector<std::string> idle_pointer = test::pointer_picture();
        const JsonValue marked = test::state_file(before), working = test::state_file(busy),
                        later = test::state_file(answered), finished = test::state_file(done);
        ASSERT_NE(test::key_text(marked, "selection"), "null") << "the marquee was drawn";
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "the pointer says the crop is under way";
        EXPECT_TRUE(progress_line(test::text_at(working, "status"))) << test::text_at(working, "status");
        EXPECT_EQ(test::number_at(working, "width"), 6000) << "the canvas is as before meanwhile";
        EXPECT_GT(test::number_at(later, "zoom"), test::number_at(working, "zoom")) << "the window answered meanwhile";
        EXPECT_EQ(test::text_at(later, "cursor"), kBusy) << "the zoom came while the crop was worked out";
        EXPECT_EQ(test::number_at(later, "width"), 6000);
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        const std::string undo_before = test::key_text(marked, "undo");
        EXPECT_EQ(test::key_text(finished, "undo"), undo_before.substr(0, undo_before.size() - 1) + ",\"Crop\"]")
            << "the crop is one step after the marquee";
        EXPECT_LT(test::number_at(finished, "width"), 6000) << "the crop came";
        EXPECT_NE(busy_pointer, idle_pointer) << "the X server showed the busy pointer while the crop ran";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        const auto before = dir / "escape-before.json", busy = dir / "escape-busy.json", dropped = dir / "dropped.json",
                   later = dir / "later.json";
        test::WindowedRun run({.dir = dir / "escape",
                               .script = crop_script(before, busy,
                                                     "key Escape\nwait 150\nstate " + dropped.string() + "\nwait 8000\nstate " +
                                                         later.string() + "\nwait 2000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(later, 1200, 500));
        const JsonValue marked = test::state_file(before), working = test::state_file(busy),
                        after_escape = test::state_file(dropped), after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "Escape came while the crop was worked out";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy) << "Escape dropped the work at once";
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "undo"), test::key_text(marked, "undo")) << "no step was added";
        EXPECT_EQ(test::number_at(after_work, "width"), 6000) << "the canvas is as it was";
        EXPECT_EQ(test::key_text(after_work, "selection"), test::key_text(marked, "selection"));
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
}

TEST(CanvasChangeWindow, ACropOfALargePictureLeavesTheWindowLive) {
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
