// The menu command self-check: which offered commands it runs, which lines it prints,
// and `--menu-check` ending with 1 exactly when it printed one.
#include <gtest/gtest.h>

#include <sstream>

#include "base/text/text_lookup.h"
#include "case_name.h"
#include "language_guard.h"
#include "app/app.h"
#include "canvas/doc_view.h"
#include "commands/catalogue.h"
#include "commands/core_startup.h"
#include "handlers/command_registry.h"
#include "handlers/command_self_check.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct CheckCase {
    const char* what;
    const char* id;
    bool listed_available;
    std::vector<std::string> lines;
};

class CommandSelfCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CommandSelfCheck, PrintsOnlyTheCommandsThatDisagree) {
    const CheckCase& c = GetParam();
    start_core(CoreServices{});
    const LanguageGuard language(UiLanguage::English);  // each check's App takes the default settings' language
    EXPECT_EQ(run_command_self_check({{c.id, c.listed_available}}), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Items, CommandSelfCheck,
    ::testing::Values(
        // Nothing serves it: the document's runner answers Unknown.
        CheckCase{"unserved id", "layer.nothing_serves_this", true,
                  {"layer.nothing_serves_this: enabled, but not available"}},
        CheckCase{"unserved id listed unavailable", "layer.nothing_serves_this", false, {}},
        // Needs a selection the one-layer document does not have: not run.
        CheckCase{"needs a selection", "select.deselect", true, {}},
        CheckCase{"needs an undo step", "edit.undo", true, {}},
        // Application-level ids run like the others.
        CheckCase{"file open", "file.open", true, {}},
        CheckCase{"layers panel", "window.layers", true, {}},
        CheckCase{"works", "layer.new.quick", true, {}},
        CheckCase{"works in the core", "layer.duplicate", true, {}}),
    test::NameFromWhat());

// Every item of the menus, application-level ones included: one shown enabled with a
// plain document does what it says; only a greyed one answers "Not available…".
TEST(MenuItems, AnswerNotAvailableOnlyWhileGreyed) {
    start_core(CoreServices{});
    const LanguageGuard language(UiLanguage::English);
    std::vector<std::string> enabled_but_unavailable;
    for (const auto& [id, available] : flatten_catalogue(build_command_catalogue())) {
        if (!available || id.starts_with("type.aa.mac")) continue;
        const std::vector<std::string> lines = run_command_self_check({{id, true}});
        enabled_but_unavailable.insert(enabled_but_unavailable.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(enabled_but_unavailable, std::vector<std::string>{});
    App app = App::make(default_settings(), true);
    app.add_document(std::get<DocView>(new_document_view("d", 64, 48, {1.f, 1.f, 1.f, 1.f}, 72.f)));
    // The File menu's export, import and automation items are served now: enabled, and
    // none of them answers "Not available…" (without scripted answers they ask nothing).
    const test::ScopedEnv no_open("ORVANE_OPEN_PATH", std::nullopt), no_export("ORVANE_EXPORT_DIR", std::nullopt);
    for (const char* id : {"file.export.quick_png", "file.export.preferences", "file.import.notes", "file.scripts.browse",
                           "file.automate.batch"}) {
        EXPECT_TRUE(is_command_enabled(app, id, true)) << id;
        app.messages.status.clear();
        app.run_command(nullptr, id);
        EXPECT_NE(app.messages.status, translate(kNotAvailableText)) << id;
    }
}

TEST(MenuCheckSwitch, EndsWithOneExactlyWhenItPrintedALine) {
    const test::ProgramRun run = test::run_program({"-u ORVANE_SETTINGS_DIR"}, {"--menu-check"});
    EXPECT_EQ(run.exit_code, run.out.empty() ? 0 : 1) << run.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.ends_with(": enabled, but not available") ||
                    line.ends_with(": listed as unavailable, but works"))
            << line;
    // Commands served today are never among them.
    for (const char* served :
         {"layer.new.quick:", "layer.duplicate:", "edit.define_pattern:", "window.arrange.new_window:"})
        EXPECT_EQ(run.out.find(served), std::string::npos) << served;
}

}  // namespace
}  // namespace orvane
