// Preferences' OK: the language in force at once, and only the fields the dialog edits
// copied back into the settings.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "dialogs/preferences_dialog.h"
#include "language_guard.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

TEST(PreferencesDialog, OkKeepsWhatChangedMeanwhileAndSetsTheLanguage) {
    const LanguageGuard language(UiLanguage::English);
    App app = test::windowed_app();
    app.run_command(nullptr, "edit.preferences");
    auto* dialog = dynamic_cast<PreferencesDialog*>(app.dialogs.top());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->choices().lang, "en");
    dialog->choices().lang = "vi";
    app.run.settings.check_updates = false;  // the Updates dialog's, left alone
    // A file opened while the dialog is open joins the recent list.
    app.run.settings.recent.push_back("/pictures/new.png");
    app.dialogs.commit_top(app);
    EXPECT_EQ(app.run.settings.recent, std::vector<std::string>{"/pictures/new.png"});
    EXPECT_EQ(app.run.settings.lang, "vi");
    EXPECT_FALSE(app.run.settings.check_updates);  // not put back
    EXPECT_TRUE(is_vietnamese_ui());
}

TEST(PreferencesDialog, CancelChangesNothing) {
    const LanguageGuard language(UiLanguage::English);
    App app = test::windowed_app();
    app.run_command(nullptr, "edit.preferences");
    auto* dialog = dynamic_cast<PreferencesDialog*>(app.dialogs.top());
    ASSERT_TRUE(dialog);
    dialog->choices().lang = "vi";
    app.dialogs.cancel_top(app);
    EXPECT_EQ(app.run.settings.lang, "en");
    EXPECT_FALSE(is_vietnamese_ui());
}

}  // namespace
}  // namespace orvane
