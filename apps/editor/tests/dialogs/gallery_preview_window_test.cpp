// The Filter Gallery on a 6000 × 4000 picture in a window under Xvfb: the dialog comes up
// at once with the busy pointer, its pane showing the plain picture or the stack's first
// picture whole while the stack's exact preview is worked out beside the frames, the frames go on answering meanwhile (each
// state asked for is written while the work runs), the preview shows once done (Photocopy
// turns flat red white), and Escape while the work runs closes the gallery leaving the
// document as it was and, once the stopped work ends, none of its threads running. The
// test starts itself again under xvfb-run; the child plays scripts and reads the screen.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "GalleryPreviewWindow.ThePreviewComesBesideTheFramesAndEscapeStopsIt";
constexpr const char* kChildVariable = "ORVANE_GALLERY_PREVIEW_TEST_DIR";
constexpr const char* kBusy = "system:Progress";
constexpr const char* kWorking = "Working out the preview (Esc stops)";

// Photocopy's white in a box inside the pane's picture, counted by ImageMagick (the dialog, centred on the
// 1440 × 900 window, shows the pane at (134, 194) … (654, 694), the fitted picture from
// y 270 to 617). While the work runs, the pane's middle holds the progress spinner and line
// (from y 430 down); `rows` from y 300 counts above them.
size_t white_pixels_in_the_pane(const std::filesystem::path& png, uint32_t rows = 280) {
    if (!test::screen_shot(png)) return 0;
    const std::string box = "400x" + std::to_string(rows) + "+200+300";
    const test::ToolRun count = test::run_tool({"convert", png.string(), "-crop", box, "+repage", "-fill",
                                                "black", "+opaque", "white", "-fill", "white", "-opaque", "white",
                                                "-format", "%[fx:round(mean*w*h)]", "info:"});
    return count.exit_code == 0 ? size_t(std::stoul(count.out)) : 0;
}

// The threads of the program run with `settings_dir` that do the gallery's work beside
// the frames (its stack, the pane's picture, freeing their pixels).
size_t gallery_work_threads(const std::filesystem::path& settings_dir) {
    const std::string wanted = "ORVANE_SETTINGS_DIR=" + settings_dir.string();
    size_t count = 0;
    DIR* procs = opendir("/proc");
    if (!procs) return 0;
    while (const dirent* proc = readdir(procs)) {
        const std::string pid = proc->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream environ("/proc/" + pid + "/environ", std::ios::binary);
        std::string entry;
        bool ours = false;
        while (!ours && std::getline(environ, entry, '\0')) ours = entry == wanted;
        if (!ours) continue;
        DIR* tasks = opendir(("/proc/" + pid + "/task").c_str());
        if (!tasks) continue;
        while (const dirent* task = readdir(tasks)) {
            std::ifstream comm("/proc/" + pid + "/task/" + task->d_name + "/comm");
            std::string name;
            if (std::getline(comm, name) && (name == "orvane-preview" || name == "orvane-pane" || name == "orvane-release"))
                ++count;
        }
        closedir(tasks);
    }
    closedir(procs);
    return count;
}

// The gallery opened on Photocopy, a state as soon as it shows, then `after`. Each run stays
// up a few seconds after its last state, so that the screen and the threads the test reads
// are still the program's.
std::string gallery_script(const std::filesystem::path& busy, const std::string& after) {
    return "wait 5000\nthen-action filter.sketch.photocopy\nwait 150\nstate " + busy.string() + "\n" + after;
}

void window_run(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    const auto photo = dir / "red.png";
    ASSERT_TRUE(test::write_solid_png(photo, 6000, 4000, 0xFF0000));
    const std::vector<std::string> args = {photo.string(), "--lang", "en"};
    std::filesystem::create_directories(dir / "preview");
    std::filesystem::create_directories(dir / "cancel");
    {
        const auto busy = dir / "busy.json", later = dir / "busy-later.json", done = dir / "done.json";
        test::WindowedRun run({.dir = dir / "preview",
                               .script = gallery_script(busy, "then-action gallery.new\nwait 200\nstate " + later.string() +
                                                                  "\nthen-action gallery.delete\nwait 40000\nstate " + done.string() +
                                                                  "\nwait 4000\nquit\n"),
                               .args = args});
        ASSERT_TRUE(run.wait_for(busy, 600, 50));
        const size_t white_while_busy = white_pixels_in_the_pane(dir / "busy.png", 120);
        const JsonValue opened = test::state_file(busy);
        EXPECT_EQ(test::text_at(opened, "dialog"), "filter.gallery") << "the dialog opened in its first frames";
        EXPECT_EQ(test::text_at(opened, "cursor"), kBusy) << "the pointer says the preview is under way";
        // The stack's first picture (on the document reduced to the canvas's level) may
        // show by then, but only whole: never a part of a picture.
        EXPECT_TRUE(white_while_busy == 0u || white_while_busy == 400u * 120u) << white_while_busy;
        EXPECT_EQ(test::text_at(opened, "status"), kWorking) << "the progress line says what runs";
        // The frames after the opening answer while the work still runs: a new effect
        // layer shows at once.
        ASSERT_TRUE(run.wait_for(later, 600, 50));
        const JsonValue answered = test::state_file(later);
        EXPECT_EQ(test::text_at(answered, "cursor"), kBusy) << "the work was still under way";
        const JsonValue* gallery = test::state_key(answered, "gallery");
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(test::key_text(*gallery, "layers"), "[[\"Photocopy\",true],[\"Photocopy\",true]]")
            << "a frame took the new layer";
        ASSERT_TRUE(run.wait_for(done, 900, 500));
        const JsonValue finished = test::state_file(done);
        EXPECT_EQ(test::text_at(finished, "dialog"), "filter.gallery");
        EXPECT_NE(test::text_at(finished, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(finished, "status"), "");
        EXPECT_EQ(white_pixels_in_the_pane(dir / "done.png"), 400u * 280u) << "the pane shows the preview";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
    {
        const auto busy = dir / "cancel-busy.json", closed = dir / "closed.json", later = dir / "later.json";
        test::WindowedRun run(
            {.dir = dir / "cancel",
             .script = gallery_script(busy, "key Escape\nwait 150\nstate " + closed.string() +
                                                "\nwait 15000\nhover 720,450\nwait 300\nstate " + later.string() +
                                                "\nwait 4000\nquit\n"),
             .args = args});
        ASSERT_TRUE(run.wait_for(later, 900, 500));
        const JsonValue opened = test::state_file(busy), after_escape = test::state_file(closed),
                        after_work = test::state_file(later);
        EXPECT_EQ(test::text_at(opened, "cursor"), kBusy) << "Escape came while the preview was worked out";
        EXPECT_EQ(test::key_text(after_escape, "gallery"), "null") << "Escape closed the gallery at once";
        EXPECT_NE(test::text_at(after_escape, "cursor"), kBusy);
        EXPECT_EQ(test::text_at(after_escape, "status"), "");
        EXPECT_EQ(test::key_text(after_work, "undo"), test::key_text(opened, "undo")) << "no step was added";
        EXPECT_EQ(test::key_text(after_work, "dirty"), "false");
        EXPECT_EQ(test::key_text(after_work, "pointer_rgb"), "[255,0,0]") << "the layer holds its own pixels";
        EXPECT_EQ(gallery_work_threads(dir / "cancel"), 0u) << "the stopped work ended and its threads were joined";
        EXPECT_EQ(run.stop().exit_code, 0) << run.stop().err;
    }
}

TEST(GalleryPreviewWindow, ThePreviewComesBesideTheFramesAndEscapeStopsIt) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_run(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "gallery-preview");
}

}  // namespace
}  // namespace orvane
