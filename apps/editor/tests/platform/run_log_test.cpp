/*
 * Checks the run log and the crash log in two ways. The first tests call the logging functions in
 * this process, with the settings variable pointed at a scratch folder for the length of a scope.
 * The others start the whole program with that variable in its environment and then read back the
 * log file, the exit code and standard error. Expected lines are compared down to their line
 * endings, so a changed wording or a bare line feed shows up here.
 */
#include "platform/run_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "peer_required.h"
#include "case_name.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Counts matches that do not overlap, as each search resumes behind the last match: "aa" in "aaaa"
// gives 2. The part must not be empty, or the search would find the same place for ever.
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
}

TEST(RunLog, HeaderNamesBuildAndArchitecture) {
    // Spelled out in full, so a new version or build number has to be entered here and, for the
    // build, in the crash log's pattern too.
    EXPECT_EQ(run_log_header_text(), "Orvane 0.1.0 build 890 x86_64 (Windows on ARM64: false)\r\n");
}

TEST(RunLog, FirstLineCreatesTheFolderAndLinesEndWithCrLf) {
    auto root = test::scratch_folder("runlog");
    // Two levels below the scratch folder, so the first line written has to create a parent folder
    // as well.
    auto folder = root / "deep" / "er";
    test::ScopedEnv env("ORVANE_SETTINGS_DIR", folder.string());
    append_run_log_line("one");
    append_run_log_line("two");
    EXPECT_EQ(test::read_text(folder / "run.log"), "one\r\ntwo\r\n");
    write_run_log_header();
    append_run_log_line("three");
    // The header replaces what the file held: "one" and "two" are gone, and later lines follow it.
    EXPECT_EQ(test::read_text(folder / "run.log"), run_log_header_text() + "three\r\n");
    std::filesystem::remove_all(root);
}

// All three variables are removed together, which leaves log_folder() without a value. The append
// has no check of its own; the test passes by getting past it.
TEST(RunLog, NoFolderMeansNothingIsLogged) {
    test::ScopedEnv a("ORVANE_SETTINGS_DIR", std::nullopt);
    test::ScopedEnv b("XDG_STATE_HOME", std::nullopt);
    test::ScopedEnv c("HOME", std::nullopt);
    EXPECT_FALSE(log_folder());
    append_run_log_line("dropped");  // must not fail
}

TEST(Program, WindowedStartWritesHeaderAndRendererLine) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("window");
    auto r = test::run_program({"ORVANE_SETTINGS_DIR=" + dir.string()}, {"--test-frames", "3"}, "xvfb-run -a");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string log = test::read_text(dir / "run.log");
    EXPECT_TRUE(log.starts_with(run_log_header_text())) << log;
    EXPECT_NE(log.find("window opened, drawn with OpenGL\r\n"), std::string::npos) << log;
    // A second start begins the log afresh.
    (void)test::run_program({"ORVANE_SETTINGS_DIR=" + dir.string()}, {"--test-frames", "3"}, "xvfb-run -a");
    // Both starts use the same folder, so a log that was only appended to would count 2 here.
    EXPECT_EQ(count_of(test::read_text(dir / "run.log"), "window opened"), 1u);
    std::filesystem::remove_all(dir);
}

TEST(Program, WithoutOpenGlTheSecondRendererStarts) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("nogl");
    // SDL loads the OpenGL library from the path in this variable, so a path that does not exist
    // makes the first renderer fail while the display itself works.
    auto r = test::run_program({"ORVANE_SETTINGS_DIR=" + dir.string(), "SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"},
                               {"--test-frames", "3"}, "xvfb-run -a");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string log = test::read_text(dir / "run.log");
    // The leading line break proves that the entry starts a line of its own and is not the first
    // in the log.
    EXPECT_NE(log.find("\r\nOpenGL did not start: "), std::string::npos) << log;
    EXPECT_NE(log.find("window opened, drawn with SDL renderer\r\n"), std::string::npos) << log;
    std::filesystem::remove_all(dir);
}

// No display to open: neither renderer can open a window, the message box falls back to
// standard error, and the program ends with a failure. With no display named, whether the
// X11 driver is asked for by name or SDL picks its own (without a display its offscreen
// one, a window nobody would see); with a named display that never answers, the start
// gives up after asking again for a while.
struct NoDisplayCase {
    // Becomes the last part of the test's name, so it has to be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    const char* display;  // none when empty
    const char* driver;   // SDL's own choice when empty
    const char* reason;
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, BothRenderersFailingShowsTheBilingualMessage) {
    const NoDisplayCase& c = GetParam();
    auto dir = test::scratch_folder("norender");
    std::vector<std::string> env{"-u WAYLAND_DISPLAY", "ORVANE_SETTINGS_DIR=" + dir.string()};
    // A named display gives "DISPLAY=:59999"; an empty one gives "-u DISPLAY", which removes the
    // variable inherited from the test's own environment.
    env.push_back(*c.display ? std::string("DISPLAY=") + c.display : std::string("-u DISPLAY"));
    env.push_back(*c.driver ? std::string("SDL_VIDEODRIVER=") + c.driver : std::string("-u SDL_VIDEODRIVER"));
    auto r = test::run_program(env, {});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::string text =
        "Orvane không mở được cửa sổ: máy cần card đồ hoạ hỗ trợ OpenGL 2.0 hoặc Direct3D 12 (hãy cập nhật driver "
        "card đồ hoạ).\nOrvane could not open its window: it needs OpenGL 2.0 or Direct3D 12 (update the graphics "
        "driver).\n\nOpenGL: ";
    EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    auto gl = r.err.find("\nOpenGL: "), sdl = r.err.find("\nSDL renderer: ");
    // Must stop the test: a missing section gives npos, the largest size_t, which would pass the
    // order check below.
    ASSERT_NE(sdl, std::string::npos);
    EXPECT_LT(gl, sdl);
    // Searched from the second section on, so the same words under OpenGL do not count.
    EXPECT_NE(r.err.find(c.reason, sdl), std::string::npos) << r.err;
    std::string log = test::read_text(dir / "run.log");
    EXPECT_EQ(count_of(log, " did not start: "), 2u) << log;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Program, NoDisplay,
    ::testing::Values(NoDisplayCase{"X11Asked", "", "x11", ""},
                      NoDisplayCase{"DriverOfSdls", "", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      NoDisplayCase{"ANamedDisplayThatNeverAnswers", ":59999", "", "the display :59999 could not be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrashCase {
    const char* what;
    std::vector<std::string> args;
    // Pasted into a regular expression, as is the worker below, so parentheses need escaping and a
    // pattern can stand for a varying number.
    const char* thread;
    const char* worker = "None";
};

class CrashLog : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashLog, FaultWritesOneEntry) {
    const CrashCase& c = GetParam();
    auto dir = test::scratch_folder("crash");
    // With the x11 driver and no display no message box can open, so the crash message arrives on
    // standard error, where it is read below.
    std::vector<std::string> env = {"-u DISPLAY", "-u WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                    "ORVANE_SETTINGS_DIR=" + dir.string()};
    auto r = test::run_program(env, c.args);
    EXPECT_NE(r.exit_code, 0) << c.what;
    std::string log = test::read_text(dir / "crash.log");
    ASSERT_TRUE(log.starts_with("==== crash at ")) << c.what << "\n" << log;
    // Matches, for example, "==== crash at 1700000000 (seconds since 1970)" and then "build 890
    // x86_64 thread main (ThreadId(1), pool worker None)". The first line ends with CR LF, the
    // second with a bare LF.
    const std::regex head(std::string("^==== crash at [0-9]+ \\(seconds since 1970\\)\r\nbuild 890 x86_64 thread ") +
                          c.thread + " \\(ThreadId\\([0-9]+\\), pool worker " + c.worker + "\\)\n");
    EXPECT_TRUE(std::regex_search(log, head)) << log;
    EXPECT_NE(log.find("fatal signal SIGSEGV"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\r\n\r\n")) << log;
    EXPECT_EQ(count_of(log, "==== crash at "), 1u) << c.what << "\n" << log;
    // The crash message names the log.
    EXPECT_NE(r.err.find("Orvane ran into an error and has to close.\n\nfatal signal"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((dir / "crash.log").string()), std::string::npos) << r.err;

    // A second fault appends a second entry.
    (void)test::run_program(env, c.args);
    // Unlike the run log, this file keeps its earlier entries across starts.
    EXPECT_EQ(count_of(test::read_text(dir / "crash.log"), "==== crash at "), 2u);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashLog,
    ::testing::Values(CrashCase{"main thread", {"--crash-test"}, "main"},
                      CrashCase{"named thread", {"--crash-test=thread"}, "orvane-crashy"},
                      // Installed early without a box, then again with one: one entry.
                      CrashCase{"installed twice", {"--crash-test", "--snapshot"}, "main"},
                      CrashCase{"pool worker", {"--crash-test=pool"}, "orvane-pool-[0-9]+", "Some\\([0-9]+\\)"}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
