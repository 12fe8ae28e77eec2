// Files named relative to the folder the program was started in, through the frames of a
// windowless run: a file on the command line, a --recent entry, a dropped file and the
// scripted Open and Save answers each reach the document and the recent files as paths
// of that folder, so that Save As starts there even once the working folder has changed
// (a relative path has no folder of its own, and Save As started at home).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "base/json/json_tree.h"
#include "case_name.h"
#include "commands/core_startup.h"
#include "dialogs/small_picture_file.h"
#include "scripted/state_snapshot.h"
#include "shell/snapshot_run.h"
#include "shell/startup.h"
#include "support/app_fixture.h"
#include "support/frames.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

struct EntryCase {
    const char* what;
    std::vector<std::string> args;  // typed in the photos folder; "@" stands for its absolute path
    std::optional<std::string> open_answer, save_answer;  // as typed there
    Steps steps;                                          // played after the start's own
    std::optional<std::string> document;                  // the active document's file, in photos
    std::string recent;                                   // the newest recent file, in photos
};

class EntryPaths : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        std::filesystem::create_directories(photos);
        std::filesystem::create_directories(home);
        for (const char* name : {"beach.png", "shore.png"})
            ASSERT_NO_FATAL_FAILURE(test::write_small_picture(photos / name));
    }
    void finish_file_jobs(App& app) {
        test::frames_until_files_done(app);
    }

    std::filesystem::path dir = test::scratch_folder("entry-paths");
    std::filesystem::path photos = dir / "photos", home = dir / "home";
    test::ScopedEnv home_variable{"HOME", home.string()};
    test::ScopedEnv no_open_answer{"ORVANE_OPEN_PATH", std::nullopt};
    test::ScopedEnv no_save_answer{"ORVANE_SAVE_PATH", std::nullopt};
};

TEST_P(EntryPaths, ReachTheDocumentTheRecentFilesAndSaveAsAsPathsOfTheStartFolder) {
    const EntryCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "@" ? (photos / "beach.png").string() : a);
    std::optional<App> app;
    {
        const test::ScopedWorkingFolder started_in(photos);
        const CommandLine cl = parse_command_line(args);
        ASSERT_FALSE(cl.exit_code) << cl.stderr_text;
        auto parsed = parse_command_line_steps(cl.steps);
        ASSERT_TRUE(std::holds_alternative<std::vector<InputStep>>(parsed));
        Settings settings = default_settings();
        settings.test_run = true;
        settings.lang = "en";
        app.emplace(App::from_settings(make_startup_config(cl, std::move(settings), true, 1'000'000), false));
        const auto shot = test::scratch_folder("entry-paths-shot") / "start.png";
        const std::optional<std::string> error =
            run_windowless(*app, {1440.f, 900.f}, std::get<std::vector<InputStep>>(parsed), shot);
        ASSERT_FALSE(error) << *error;
        finish_file_jobs(*app);
        const test::ScopedEnv open_answer{"ORVANE_OPEN_PATH", c.open_answer};
        const test::ScopedEnv save_answer{"ORVANE_SAVE_PATH", c.save_answer};
        ASSERT_NO_FATAL_FAILURE(test::play_frames(*app, c.steps));
        finish_file_jobs(*app);
    }
    // The working folder is the test's own again: what arrived keeps the photos' folder.
    for (const std::string& alert : app->messages.alerts) ADD_FAILURE() << alert;
    if (c.document) {
        const DocView* view = app->active_view();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(file_on_disk_of(*view), (photos / *c.document).string());
    }
    ASSERT_FALSE(app->run.settings.recent.empty());
    EXPECT_EQ(app->run.settings.recent.front(), (photos / c.recent).string());

    ASSERT_NO_FATAL_FAILURE(test::play_frames(*app, {{"then-action", "file.save_as"}}));
    const auto read = parse_json<JsonValue>(state_snapshot_text(*app));
    ASSERT_TRUE(read);
    const JsonValue& state = *read;
    EXPECT_EQ(test::text_at(state, "dialog"), "file");
    const JsonValue* values = test::state_key(state, "dialog_values");
    ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object) << test::key_text(state, "dialog_values");
    EXPECT_EQ(test::text_at(*values, "folder"), photos.string());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryPaths,
    ::testing::Values(
        EntryCase{"a file named on the command line", {"beach.png"}, {}, {}, {}, "beach.png", "beach.png"},
        EntryCase{"a file named with dot segments", {"./sub/../beach.png"}, {}, {}, {}, "beach.png", "beach.png"},
        EntryCase{"a recent file given on the command line, for a new document",
                  {"--recent", "earlier.png", "--then-action", "file.new", "--key", "Enter"}, {}, {}, {}, {}, "earlier.png"},
        EntryCase{"a file dropped by a step", {"--drop", "300,300,shore.png"}, {}, {}, {}, "shore.png", "shore.png"},
        EntryCase{"the scripted answer of Open", {}, "shore.png", {}, {{"then-action", "file.open"}}, "shore.png",
                  "shore.png"},
        EntryCase{"the scripted answer of Save As", {"@"}, {}, "copy.orvane", {{"then-action", "file.save_as"}},
                  "copy.orvane", "copy.orvane"}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
