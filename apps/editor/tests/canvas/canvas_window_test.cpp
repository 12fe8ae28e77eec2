// The canvas in a real window under Xvfb: its phases timed in the frame log, and a
// document shown by the second renderer too.
#include <gtest/gtest.h>

#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"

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
                                              .env = {"ORVANE_FRAME_LOG=1"},
                                              .script_name = "s.txt",
                                              .prefix = "timeout 120 xvfb-run -a"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string log = test::read_text(dir / "run.log");
    const size_t frame = log.find("(drag false, preview false): ");
    ASSERT_NE(frame, std::string::npos) << log;
    // Some slow frame carries the texture upload of the opened document.
    EXPECT_NE(log.find("textures "), std::string::npos) << log;
    std::filesystem::remove_all(dir);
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
