// The canvas in a real window under Xvfb: its phases timed in the frame log, a document
// shown by the second renderer too, and a large document's picture made over frames
// until it is whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

std::filesystem::path large_photo(const std::filesystem::path& dir) {
    const auto png = dir / "large.png";
    const auto made = test::run_tool({"convert", "-size", "6000x4000", "gradient:#203040-#e0c080", png.string()});
    return made.exit_code == 0 ? png : std::filesystem::path();
}

TEST(CanvasWindow, TheFrameLogNamesTheTexturesPhaseOfALargeDocument) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-window");
    const auto png = large_photo(dir);
    ASSERT_FALSE(png.empty());
    // The script gives the file worker time to open the document, then ends the run.
    const auto r = test::windowed_run_to_end({.dir = dir,
                                              .script = "wait 8000\nquit\n",
                                              .args = {png.string()},
                                              .env = {"ORVANE_FRAME_LOG=1", "ORVANE_FRAME_LOG_MS=0"},
                                              .script_name = "s.txt",
                                              .prefix = "timeout 120 xvfb-run -a"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string log = test::read_text(dir / "run.log");
    // Every frame is logged: the upload of the opened document is spread over frames of
    // their own, short ones on an idle machine.
    const size_t frame = log.find("(drag false, preview false): ");
    ASSERT_NE(frame, std::string::npos) << log;
    EXPECT_NE(log.find("textures "), std::string::npos) << log;
    std::filesystem::remove_all(dir);
}

constexpr const char* kWholeTest = "CanvasWindow.ALargeDocumentIsShownWholeOnceItsTexturesAreMade";
constexpr const char* kWholeVariable = "ORVANE_CANVAS_WHOLE_WINDOW_DIR";

// The box of the document's colour rgb(200, 40, 160) on a screenshot (the rows and
// columns that are at least half of it, so the layer's small thumbnail does not count):
// its width, height and the number of pixels inside it (two pixels in from its edges) of
// another colour; "0 0 -1" when the colour is nowhere.
std::string measure_shown_box(const std::filesystem::path& shot) {
    const auto measured = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys, numpy as np\nfrom PIL import Image\n"
         "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
         "m = (a[:, :, 0] == 200) & (a[:, :, 1] == 40) & (a[:, :, 2] == 160)\n"
         "if not m.any():\n    print('0 0 -1'); sys.exit()\n"
         "cols, rows = m.sum(0), m.sum(1)\n"
         "xs, ys = np.nonzero(cols >= cols.max() / 2)[0], np.nonzero(rows >= rows.max() / 2)[0]\n"
         "x0, x1, y0, y1 = xs.min() + 2, xs.max() - 2, ys.min() + 2, ys.max() - 2\n"
         "print(x1 - x0 + 5, y1 - y0 + 5, int((~m[y0:y1 + 1, x0:x1 + 1]).sum()))\n",
         shot.string()});
    return measured.exit_code == 0 ? measured.out : "failed: " + measured.err;
}

// The child's side: a 5000 × 3000 document of one colour opens with no input after it.
// Its textures are made a few a frame, the chunks on screen first, until every chunk is
// drawn: the screen then shows the whole rectangle in that colour, with no chunk left out.
// The window is closed by its caption's close button.
void shown_whole(const std::filesystem::path& dir) {
    const auto png = dir / "wide.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "5000x3000", "xc:rgb(200,40,160)", "-depth", "8",
                              "PNG24:" + png.string()})
                  .exit_code,
              0);
    test::ProgramRun program;
    std::thread run([&] {
        program = test::run_program({"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + dir.string()},
                                    {png.string(), "--lang", "en"}, "timeout 90");
    });
    const auto shot = dir / "screen.png";
    std::string last;
    int width = 0, height = 0, others = -1;
    for (int attempt = 0; attempt < 40; ++attempt) {
        test::pause_ms(1000);
        if (test::run_tool({"import", "-window", "root", shot.string()}).exit_code != 0) continue;
        last = measure_shown_box(shot);
        std::istringstream words(last);
        words >> width >> height >> others;
        // Before the document opens, its small preview may show in the same colour.
        if (width > 400 && std::abs(double(width) / double(height) - 5.0 / 3.0) < 0.03 && others == 0) break;
    }
    test::xdotool({"mousemove", "1416", "10"});
    test::xdotool({"click", "1"});
    run.join();
    ASSERT_GT(width, 400) << last;
    EXPECT_NEAR(double(width) / double(height), 5.0 / 3.0, 0.03) << last;
    EXPECT_EQ(others, 0) << last;
}

TEST(CanvasWindow, ALargeDocumentIsShownWholeOnceItsTexturesAreMade) {
    if (const char* child_dir = std::getenv(kWholeVariable)) {
        shown_whole(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("import", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("xdotool", "xdotool"));
    ORVANE_REQUIRE_PEER(test::run_tool({"/usr/bin/python3", "-c", "import numpy, PIL"}).exit_code == 0
                            ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "python3 with numpy and PIL is needed");
    test::expect_child_passes_under_xvfb(kWholeTest, kWholeVariable, "canvas-whole-window");
}

TEST(CanvasWindow, SdlsRendererShowsADocumentWithoutErrors) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-sdl");
    const auto png = dir / "clear.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:none", "-fill", "blue", "-draw",
                              "rectangle 50,50 250,150", "PNG32:" + png.string()})
                  .exit_code,
              0);
    const auto r = test::run_program(
        {"ORVANE_SETTINGS_DIR=" + dir.string(), "SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"},
        {png.string(), "--test-frames", "5"}, "xvfb-run -a");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string log = test::read_text(dir / "run.log");
    EXPECT_NE(log.find("window opened, drawn with SDL renderer"), std::string::npos) << log;
    std::filesystem::remove_all(dir);
}

TEST(CanvasWindow, ViewSnapIsSavedByAWindowedRunAndNeverByASnapshot) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    const auto dir = test::scratch_folder("canvas-snap");
    const auto r = test::windowed_run_to_end({.dir = dir,
                                              .script = "then-action view.snap\nwait 200\nquit\n",
                                              .args = {},
                                              .script_name = "s.txt",
                                              .prefix = "timeout 60 xvfb-run -a"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string saved = test::read_text(dir / "settings.json");
    EXPECT_NE(saved.find("\"snap\": false"), std::string::npos) << saved;

    const auto quiet = test::scratch_folder("canvas-snap-shot");
    const auto shot = test::run_program({"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + quiet.string()},
                                        {"--snapshot", (quiet / "s.png").string(), "--then-action", "view.snap"});
    EXPECT_EQ(shot.exit_code, 0) << shot.err;
    EXPECT_FALSE(std::filesystem::exists(quiet / "settings.json"));
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(quiet);
}

}  // namespace
}  // namespace orvane
