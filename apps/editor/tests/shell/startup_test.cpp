/*
 * Checks how the words of a command line become sizes, paths, input steps and startup settings,
 * and which words end the run with a code. Two tables drive parameterised tests, one for plain
 * switches and one for the folder that relative paths are fixed to. Single tests then cover step
 * switches, the test-run decision and the settings built from a parsed line. The last two tests
 * start the program itself and look at its exit code; the others call the parser in this process.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "support/test_support.h"
#include "case_name.h"

namespace orvane {
namespace {

// A file named on the command line, as the run keeps it: in the folder the test runs in.
std::string here(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

// One command line and everything it should parse to. Each row states all the results, so a switch
// that disturbs a neighbouring value fails too: 1440 and 900 stand where no size takes effect, and
// {} for lang or tool means unset, not an empty string.
struct SwitchCase {
    const char* what;
    std::vector<std::string> args;
    float width, height;
    std::optional<std::string> lang, tool;
    std::vector<std::string> actions, paths;
};

class SwitchTable : public ::testing::TestWithParam<SwitchCase> {};

// The exit code is tested for being present, not for its value, so a parse that asked to end with
// code 0 would fail here as well.
TEST_P(SwitchTable, ReadsTheCommandLine) {
    const SwitchCase& c = GetParam();
    CommandLine cl = parse_command_line(c.args);
    EXPECT_FALSE(cl.exit_code) << c.what;
    EXPECT_EQ(cl.width, c.width) << c.what;
    EXPECT_EQ(cl.height, c.height) << c.what;
    EXPECT_EQ(cl.lang, c.lang) << c.what;
    EXPECT_EQ(cl.tool, c.tool) << c.what;
    EXPECT_EQ(cl.actions, c.actions) << c.what;
    EXPECT_EQ(cl.startup_paths, c.paths) << c.what;
}

// Each side of a size is read on its own, and a side that is not wholly a number keeps its
// default. "10x20x30" splits into "10" and "20x30", so the width becomes 10 and the height stays
// 900. A value switch takes the next word whatever it looks like, which is why "--click" after
// "--tool" is a tool name and not a step. As the last word, "--lang" clears the earlier value,
// while "--action" adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTable,
    ::testing::Values(
        SwitchCase{"size", {"--size", "800x600"}, 800, 600, {}, {}, {}, {}},
        SwitchCase{"size without x keeps both", {"--size", "800"}, 1440, 900, {}, {}, {}, {}},
        SwitchCase{"size right side not a number", {"--size", "800xabc"}, 800, 900, {}, {}, {}, {}},
        SwitchCase{"size left side not a number", {"--size", "ax700"}, 1440, 700, {}, {}, {}, {}},
        SwitchCase{"size splits at the first x", {"--size", "10x20x30"}, 10, 900, {}, {}, {}, {}},
        SwitchCase{"size without value", {"--size"}, 1440, 900, {}, {}, {}, {}},
        SwitchCase{"lang", {"--lang", "en"}, 1440, 900, "en", {}, {}, {}},
        SwitchCase{"a lone lang clears an earlier one", {"--lang", "en", "--lang"}, 1440, 900, {}, {}, {}, {}},
        SwitchCase{"later tool wins", {"--tool", "brush", "--tool", "crop"}, 1440, 900, {}, "crop", {}, {}},
        SwitchCase{"tool takes a switch as its value", {"--tool", "--click"}, 1440, 900, {}, "--click", {}, {}},
        SwitchCase{"actions in order", {"--action", "a.b", "--action", "c.d", "--action"}, 1440, 900, {}, {},
                   {"a.b", "c.d"}, {}},
        SwitchCase{"unknown switches and -x are paths", {"-x", "--no-such", "photo.png"}, 1440, 900, {}, {}, {},
                   {here("-x"), here("--no-such"), here("photo.png")}},
        SwitchCase{"swap words with the wrong count are paths", {"--check-swap-in-use"}, 1440, 900, {}, {}, {},
                   {here("--check-swap-in-use")}},
        SwitchCase{"case matters", {"--SIZE", "1x1"}, 1440, 900, {}, {}, {}, {here("--SIZE"), here("1x1")}}),
    test::NameFromWhat());

// Every path the run keeps is fixed to the folder it was typed in, so that a later
// working folder cannot move it (a bare name has no folder for Save As to start in).
enum class Kept { Files, Recent, Export, Snapshot, StepPaths };

// The parser keeps paths in several places; kept picks the one that a row compares with paths.
struct PathCase {
    const char* what;
    std::vector<std::string> args;
    Kept kept;
    std::vector<std::string> paths;  // a relative one: in the folder the run was started in
};

std::vector<std::string> kept_paths(const CommandLine& cl, Kept kept) {
    switch (kept) {
        case Kept::Files: return cl.startup_paths;
        case Kept::Recent: return cl.recent;
        case Kept::Export: return {cl.export_path.value_or("<none>")};
        case Kept::Snapshot: return {cl.snapshot.value_or("<none>")};
        case Kept::StepPaths: break;
    }
    // Step paths are still inside the steps' raw values after the first parse, so a second one
    // takes them out. It gives either the steps or a string; the string is wrapped as "<refused
    // ...>", which matches no expected path.
    auto steps = parse_command_line_steps(cl.steps);
    if (!std::holds_alternative<std::vector<InputStep>>(steps)) return {"<refused " + std::get<std::string>(steps) + ">"};
    std::vector<std::string> out;
    for (const InputStep& step : std::get<std::vector<InputStep>>(steps)) out.push_back(step.text);
    return out;
}

class PathSwitches : public ::testing::TestWithParam<PathCase> {};

// The expected paths are built from the scratch folder by name, while the parse runs with that
// folder as the working folder. Reading the steps has to stay inside the inner block too, since
// relative paths are resolved against the folder current at that moment.
TEST_P(PathSwitches, AreFixedToTheFolderTheRunStartedIn) {
    const PathCase& c = GetParam();
    const auto started = test::scratch_folder("command-line-paths");
    std::vector<std::string> expected;
    for (const std::string& p : c.paths) expected.push_back(p.starts_with("/") ? p : (started / p).string());
    std::vector<std::string> kept;
    {
        const test::ScopedWorkingFolder in(started);
        const CommandLine cl = parse_command_line(c.args);
        ASSERT_FALSE(cl.exit_code) << cl.stderr_text;
        kept = kept_paths(cl, c.kept);  // the steps are read at start as well
    }
    EXPECT_EQ(kept, expected);
}

// Tidying works on the text alone: "./x/../photo.jpg" gives "photo.jpg" although this test makes
// no folder x. In "10,20,in/a,b.png" only the first two commas separate the position from the
// path; the third belongs to the file name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSwitches,
    ::testing::Values(
        PathCase{"a bare file name", {"photo.jpg"}, Kept::Files, {"photo.jpg"}},
        PathCase{"files in folders below, in order", {"a/one.png", "b/two.png"}, Kept::Files, {"a/one.png", "b/two.png"}},
        PathCase{"dot segments fall away without following the folders", {"./x/../photo.jpg", "y/./z.png"},
                 Kept::Files, {"photo.jpg", "y/z.png"}},
        PathCase{"an absolute path is only tidied", {"/p//q/./r.png"}, Kept::Files, {"/p/q/r.png"}},
        PathCase{"recent files", {"--recent", "old.png", "--recent", "/abs/new.png"}, Kept::Recent,
                 {"old.png", "/abs/new.png"}},
        PathCase{"the export", {"--export", "out.jpg"}, Kept::Export, {"out.jpg"}},
        PathCase{"the snapshot", {"--snapshot", "shot.png"}, Kept::Snapshot, {"shot.png"}},
        PathCase{"a dropped file and a picture copied outside", {"--drop", "10,20,in/a,b.png", "--copy-outside", "pic.png"},
                 Kept::StepPaths, {"in/a,b.png", "pic.png"}}),
    test::NameFromWhat());

// Each switch is the last word, so there is nothing left for it to take. The ASSERT comes before
// the dereference because an unset exit code has no value to read.
TEST(CommandLine, StepSwitchWithoutValueEndsWithCodeTwo) {
    for (const char* sw : {"--click", "--key", "--copy-outside", "--then-action"}) {
        CommandLine cl = parse_command_line({"a.png", sw});
        ASSERT_TRUE(cl.exit_code) << sw;
        EXPECT_EQ(*cl.exit_code, 2);
        EXPECT_EQ(cl.stderr_text, std::string("bad ") + sw + "\n");
    }
}

// Five words make three steps. "--end-session" takes no value, so "--type" after it is read as a
// switch, and "--type" takes "--key" as its text. Were "--key" read as a switch, it would lack a
// value and the parse would end with code 2.
TEST(CommandLine, StepSwitchesBecomeSteps) {
    CommandLine cl = parse_command_line({"--click", "10,20", "--end-session", "--type", "--key"});
    ASSERT_FALSE(cl.exit_code);
    ASSERT_EQ(cl.steps.size(), 3u);
    EXPECT_EQ(cl.steps[0], (CommandLineStep{"click", "10,20"}));
    EXPECT_EQ(cl.steps[1].kind, "end-session");
    EXPECT_EQ(cl.steps[2], (CommandLineStep{"type", "--key"}));
}

// A last "--snapshot" with no word after it clears the path given before, as a lone "--lang" does.
TEST(CommandLine, SnapshotWithoutPathLeavesTheRunWindowed) {
    EXPECT_EQ(parse_command_line({"--snapshot", "a.png"}).snapshot, here("a.png"));
    EXPECT_FALSE(parse_command_line({"--snapshot", "a.png", "--snapshot"}).snapshot);
}

// An action, a snapshot or a true second argument is each enough for a test run. A true third
// argument overrules that, shown here for the action.
TEST(CommandLine, TestRunOnlyWhenAutomatedWithoutSettingsFolder) {
    CommandLine plain = parse_command_line({});
    CommandLine action = parse_command_line({"--action", "file.new"});
    CommandLine snap = parse_command_line({"--snapshot", "s.png"});
    EXPECT_FALSE(decide_test_run(plain, false, false));
    EXPECT_TRUE(decide_test_run(plain, true, false));
    EXPECT_TRUE(decide_test_run(action, false, false));
    EXPECT_TRUE(decide_test_run(snap, false, false));
    EXPECT_FALSE(decide_test_run(action, false, true));
}

// Later switches go to the front of the list, and ages grow by one day of 86400 seconds per place:
// with now at 1000000 the second file gets 913600 and the first 827200.
TEST(CommandLine, TwoRecentSwitchesPutTheSecondFirstOneDayOld) {
    CommandLine cl = parse_command_line({"--recent", "/a/first.png", "--recent", "/a/second.png"});
    const uint64_t now = 1'000'000;
    StartupConfig c = make_startup_config(cl, default_settings(), false, now);
    ASSERT_EQ(c.settings.recent, (std::vector<std::string>{"/a/second.png", "/a/first.png"}));
    EXPECT_EQ(c.settings.recent_times.at("/a/second.png"), now - 86400);
    EXPECT_EQ(c.settings.recent_times.at("/a/first.png"), now - 2 * 86400);
    // Times never go below 0.
    StartupConfig early = make_startup_config(cl, default_settings(), false, 100);
    // 100 - 172800 in unsigned arithmetic would wrap to a huge time far in the future, so the
    // result must be held at 0.
    EXPECT_EQ(early.settings.recent_times.at("/a/first.png"), 0u);
}

// The lone "--lang" in the second parse leaves the language unset, so the stored "vi" survives.
// The third argument arrives as settings.test_run.
TEST(CommandLine, LangReplacesTheStoredLanguage) {
    Settings s = default_settings();
    s.lang = "vi";
    StartupConfig c = make_startup_config(parse_command_line({"--lang", "en"}), s, true, 0);
    EXPECT_EQ(c.settings.lang, "en");
    EXPECT_TRUE(c.settings.test_run);
    StartupConfig kept = make_startup_config(parse_command_line({"--lang", "en", "--lang"}), s, false, 0);
    EXPECT_EQ(kept.settings.lang, "vi");
}

// The same code and text as in the in-process test must reach the caller of the real program. Its
// settings folder is the scratch one, which is where the last check looks for run.log.
TEST(Program, BadStepPrintsItAndExitsTwo) {
    auto dir = test::scratch_folder("badstep");
    auto r = test::run_program({"ORVANE_SETTINGS_DIR=" + dir.string()}, {"--click"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "bad --click\n");
    // Nothing of the windowed start happened.
    EXPECT_FALSE(std::filesystem::exists(dir / "run.log"));
}

// With no word after it, the switch ends the program with code 2, like a step switch without its
// value.
TEST(Program, TestFileWritersNeedAPath) {
    EXPECT_EQ(test::run_program({}, {"--write-test-dng"}).exit_code, 2);
}

}  // namespace
}  // namespace orvane
