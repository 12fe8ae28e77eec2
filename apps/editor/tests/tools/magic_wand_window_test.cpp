// A Magic Wand click on a 6000 × 4000 picture in a window under Xvfb: the frames go on
// while the region is worked out beside them, with the busy pointer (in the state and on
// the X server) and a status line saying so; the selection follows as one step, and
// Escape while the work runs drops it, leaving the document as it was. The test starts
// itself again under xvfb-run; the child plays scripts and reads the pointer.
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

constexpr const char* kTest = "MagicWandWindow.TheRegionComesBesideTheFramesAndEscapeDropsIt";
constexpr const char* kChildVariable = "ORVANE_MAGIC_WAND_WINDOW_DIR";
constexpr const char* kBusy = "system:Progress";
// The status line, before and after its share done.
constexpr const char* kStatusHead = "Magic Wand Tool: working out the selection, ";
constexpr const char* kStatusTail = "% (Esc stops)";

// A click on the canvas, a state soon after, then `after`.
std::string wand_script(const std::filesystem::path& busy, const std::string& after) {
    return "wait 5000\nclick 720,450\nwait 60\nstate " + busy.string() + "\n" + after;
}

void window_run(const std::filesystem::path& dir) {
    const auto photo = dir / "red.png";
    ASSERT_TRUE(test::write_solid_png(photo, 6000, 4000, 0xFF0000));
    const std::vector<std::string> args = {photo.string(), "--lang", "en", "--tool", "magic_wand"};
    std::filesystem::create_directories(dir / "select");
    std::filesystem::create_directories(dir / "escape");
    {
        const auto busy = dir / "busy.json", done = dir / "done.json";
        // The region takes under a second here, less than python takes to start on a busy
        // machine: the pointer is watched from before the run, and read as it was when the
        // busy state was written.
        test::PointerWatch watch(dir / "pointer");
        ASSERT_TRUE(watch.wait_ready());
        test::WindowedRun run({.dir = dir / "select",
                               .script = wand_script(busy, "wait 8000\nstate " + done.string() + "\nwait 3000\nquit\n"),
                               .args = args});
        test::xdotool({"mousemove", "720", "450"});
        ASSERT_TRUE(run.wait_for(busy, 600, 0));
        const JsonValue working = test::state_file(busy);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "the pointer says the region is under way";
        const std::string status = test::text_at(working, "status");
        EXPECT_TRUE(status.starts_with(kStatusHead) && status.ends_with(kStatusTail)) << status;
        EXPECT_EQ(test::key_text(working, "selection"), "null") << "no selection shows meanwhile";
        ASSERT_TRUE(run.wait_for(done, 900, 300));
        const std::vector<std::string> busy_pointer = test::pointer_at(watch.stop(), test::file_time_seconds(busy));
        const std::vector<std::string> idle_pointer = test::pointer_picture();
        const JsonValue finished = test::state_file(done);
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(test::key_text(finished, "selection"), "[0,0,6000,4000]") << "the whole red picture";
        EXPECT_EQ(test::key_text(finished, "undo"), "[\"Select\"]");
        EXPECT_NE(busy_pointer, idle_pointer) << "the X server showed the busy pointer while the work ran";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
        // With the window gone the root window shows the X cursor font's watch: the busy
        // pointer was one of its pictures.
        const std::vector<std::vector<std::string>> watch_pictures = test::font_cursor_pictures(test::kCursorFontWatch);
        ASSERT_FALSE(watch_pictures.empty()) << "no picture of the watch";
        EXPECT_NE(std::find(watch_pictures.begin(), watch_pictures.end(), busy_pointer), watch_pictures.end())
            << "the busy pointer is the system's watch";
    }
    {
        const auto busy = dir / "escape-busy.json", dropped = dir / "dropped.json", later = dir / "later.json";
        test::WindowedRun run({.dir = dir / "escape",
                               .script = wand_script(busy, "key Escape\nwait 150\nstate " + dropped.string() +
                                                               "\nwait 6000\nstate " + later.string() +
                                                               "\nwait 300\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(later, 900, 500));
        const JsonValue working = test::state_file(busy), after_escape = test::state_file(dropped),
                        after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(working, "cursor"), kBusy) << "Escape came while the region was worked out";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy) << "Escape dropped the work at once";
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "selection"), "null") << "the dropped region never shows";
        EXPECT_EQ(test::key_text(after_work, "undo"), test::key_text(working, "undo")) << "no step was added";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
}

TEST(MagicWandWindow, TheRegionComesBesideTheFramesAndEscapeDropsIt) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "magic-wand-window");
}

}  // namespace
}  // namespace orvane
