// The gradient and pattern libraries as runs of the program report them: built-in in a
// snapshot run, the settings folder's "patterns/gradients.json" in an interactive one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "platform/run_log.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// An empty path stands for failure, as a helper with a return value cannot use gtest's ASSERT
// macros; callers must test for it before using the path.
std::filesystem::path photo(const std::filesystem::path& dir) {
    const auto png = dir / "photo.png";
    if (test::run_tool({"convert", "-size", "64x48", "xc:red", png.string()}).exit_code != 0) return {};
    return png;
}

TEST(LibraryStores, SnapshotRunReportsTheBuiltInLibraries) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto dir = test::scratch_folder("stores");
    const auto png = photo(dir);
    ASSERT_FALSE(png.empty());
    // The settings variable is removed, so a folder set in the caller's environment has no part in
    // the result. The state is read from the program's standard output, which must be JSON and
    // nothing else.
    auto r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                               {png.string(), "--snapshot", (dir / "s.png").string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto state = parse_json<JsonValue>(r.out);
    ASSERT_TRUE(state.ok()) << r.out;
    const JsonValue* gradients = state->find("gradients");
    ASSERT_NE(gradients, nullptr);
    // Gradients are reported as a bare count, patterns as a list of names. The list is compared in
    // order, so moving a built-in pattern breaks the test just as removing one does.
    EXPECT_EQ(gradients->as_number().u, 52u);
    const JsonValue* patterns = state->find("patterns");
    ASSERT_NE(patterns, nullptr);
    std::vector<std::string> names;
    for (const JsonValue& v : patterns->as_array()) names.push_back(v.as_string());
    EXPECT_EQ(names, (std::vector<std::string>{"Checkerboard", "Stripes", "Diagonal Lines", "Polka Dots", "Grid",
                                               "Bricks", "Hexagons", "Weave", "Canvas", "Paper", "Wood Grain",
                                               "Noise", "Clouds", "Bubbles"}));
}

// A windowed run with a photo open, its state written by the test script.
std::string windowed_state(const std::filesystem::path& dir) {
    // The same folder holds the photo, the script, the written state and the settings, so a test
    // must put its store in place before calling this.
    const auto png = photo(dir);
    if (png.empty()) return "no photo";
    test::write_text(dir / "s.txt", "wait 1500\nstate " + (dir / "a.json").string() + "\nquit\n");
    // xvfb-run gives the program a virtual screen, with -a choosing a free display number, and
    // timeout ends a run that hangs, which then has an exit code other than 0.
    auto r = test::run_program({"ORVANE_TEST_INPUT=" + (dir / "s.txt").string(), "ORVANE_SETTINGS_DIR=" + dir.string()},
                               {png.string()}, "timeout 60 xvfb-run -a");
    // Failures come back as text in place of the state. They lack the keys the tests look for, so
    // the test fails and prints the cause.
    if (r.exit_code != 0) return "exit " + std::to_string(r.exit_code) + ": " + r.err;
    return test::read_text(dir / "a.json");
}

// Three entries cannot be mistaken for the 52 built-in ones, so the count shows that the store
// replaced the built-ins and was not added to them.
TEST(LibraryStores, InteractiveRunLoadsTheGradientStore) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto dir = test::scratch_folder("stores");
    std::filesystem::create_directories(dir / "patterns");
    std::string three = "[";
    // The size is above 1 once an entry follows the opening bracket, so a comma goes before the
    // second and third entries only.
    for (const char* name : {"One", "Two", "Three"})
        three += std::string(three.size() > 1 ? "," : "") + "{\"name\":\"" + name +
                 "\",\"stops\":[],\"alpha_stops\":[],\"smoothness\":1}";
    three += "]";
    test::write_text(dir / "patterns" / "gradients.json", three);
    const std::string state = windowed_state(dir);
    // One open document shows that the run got as far as loading the photo. The comma in the
    // search text ends the number, so 3 does not match 30.
    EXPECT_NE(state.find("\"documents\":1,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"gradients\":3,"), std::string::npos) << state;
}

// The store breaks off inside a string, so it cannot be parsed. The run has to fall back to the 52
// built-ins and may not save them over the file, which is read back and compared byte for byte.
TEST(LibraryStores, BrokenGradientStoreKeepsTheBuiltInsAndIsLeftAsItIs) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    auto dir = test::scratch_folder("stores");
    std::filesystem::create_directories(dir / "patterns");
    const std::string broken = "[{\"name\": \"half";
    test::write_text(dir / "patterns" / "gradients.json", broken);
    const std::string state = windowed_state(dir);
    EXPECT_NE(state.find("\"documents\":1,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"gradients\":52,"), std::string::npos) << state;
    EXPECT_EQ(test::read_text(dir / "patterns" / "gradients.json"), broken);
}

TEST(LibraryStores, AStoreThatCannotBeReadIsALineOfTheRunLogAfterItsHeader) {
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    auto dir = test::scratch_folder("stores");
    std::filesystem::create_directories(dir / "patterns");
    // The closing brace is missing, which makes the store unreadable.
    test::write_text(dir / "patterns" / "gradients.json", "{\"name\": \"x\"");
    // Text from an earlier run lets the last check prove that the log is started anew and not
    // appended to.
    test::write_text(dir / "run.log", "the previous run\r\n");
    // No script drives this run and no photo is opened; it has to end by itself with code 0 before
    // the 60 seconds are over.
    auto r = test::run_program({"-u ORVANE_TEST_INPUT", "ORVANE_SETTINGS_DIR=" + dir.string()}, {"--test-frames", "3"},
                               "timeout 60 xvfb-run -a");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string log = test::read_text(dir / "run.log");
    // The expected header comes from the program's own function, so a change of its wording does
    // not break the test. Requiring the message right behind it fixes the order: a settings error
    // found at the start may not be written ahead of the header.
    EXPECT_TRUE(log.starts_with(run_log_header_text() + "settings: patterns/gradients.json could not be read: "))
        << log;
    EXPECT_EQ(log.find("the previous run"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvane
