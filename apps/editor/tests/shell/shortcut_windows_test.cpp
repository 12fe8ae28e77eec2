// The Keyboard Shortcuts and Customize Toolbar windows: their rows, their outcomes on the
// settings, and the key capture of the keyboard phase, over whole frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/text/text_lookup.h"
#include "commands/core_startup.h"
#include "shell/shortcut_windows.h"
#include "support/app_fixture.h"
#include "support/frames.h"

namespace orvane {
namespace {

class ShortcutWindows : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});  // the registry tells which catalogue items are available
        set_ui_language(UiLanguage::English);
    }
    // GoogleTest builds a new fixture for each test, so settings changed in one do not reach the
    // next. As a member it is also constructed before SetUp runs.
    App app = test::windowed_app();
};

bool has_row(const std::vector<ShortcutRow>& rows, const std::string& id) {
    return std::any_of(rows.begin(), rows.end(), [&](const ShortcutRow& r) { return r.id == id; });
}

TEST_F(ShortcutWindows, SearchMatchesPathsInAnyCaseAndIdsAsWritten) {
    const std::vector<ShortcutRow> all = default_shortcut_table();
    ASSERT_TRUE(has_row(all, "image.adjust.levels"));
    // Only catalogue commands: the application menu's own items are not listed.
    for (const char* own : {"app.about", "app.hide", "app.language.en", "edit.preferences"}) EXPECT_FALSE(has_row(all, own)) << own;
    // Blanks around the text and its case are ignored when it is compared with the menu paths.
    const std::vector<ShortcutRow> levels = filter_shortcut_rows(all, "  LEVELS ");
    ASSERT_FALSE(levels.empty());
    EXPECT_TRUE(has_row(levels, "image.adjust.levels"));
    for (const ShortcutRow& r : levels) {
        std::string path = r.path;
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which the bytes of non-ASCII text can be where char is signed.
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EXPECT_NE(path.find("levels"), std::string::npos) << r.path;
    }
    const std::vector<ShortcutRow> by_id = filter_shortcut_rows(all, "image.adjust");
    EXPECT_TRUE(has_row(by_id, "image.adjust.curves"));
    EXPECT_FALSE(has_row(by_id, "file.open"));
    // An empty search filters nothing out.
    EXPECT_EQ(filter_shortcut_rows(all, "").size(), all.size());
}

TEST_F(ShortcutWindows, OutcomesChangeTheUserShortcuts) {
    // The map knows three cases: no entry means the default keys, an empty string means no keys at
    // all, and other text is the user's own combination. UseDefault therefore erases the entry,
    // while NoShortcut stores an empty one.
    app.run.settings.shortcuts = {{"file.open", ""}, {"image.adjust.levels", "cmd+J"}};
    apply_shortcut_outcome(app, {ShortcutOutcome::Kind::UseDefault, "file.open", {}});
    EXPECT_FALSE(app.run.settings.shortcuts.contains("file.open"));
    apply_shortcut_outcome(app, {ShortcutOutcome::Kind::NoShortcut, "file.save", {}});
    EXPECT_EQ(app.run.settings.shortcuts.at("file.save"), "");
    // The default is handed in, yet the stored empty string wins over it.
    EXPECT_EQ(effective_shortcut(app, "file.save", std::string("cmd+S")), std::nullopt);
    apply_shortcut_outcome(app, {ShortcutOutcome::Kind::ResetAll, "", {}});
    EXPECT_TRUE(app.run.settings.shortcuts.empty());
}

TEST_F(ShortcutWindows, ToolbarGroupsAreTheFirstToolOfEachGroup) {
    const auto groups = toolbar_groups();
    ASSERT_FALSE(groups.empty());
    // The first tool's id stands for its whole group in the hidden list, so two groups with the
    // same first tool could not be hidden separately.
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j) EXPECT_NE(groups[i].first, groups[j].first);
    std::vector<std::string> hidden;
    set_tool_group_hidden(hidden, groups[0].first, true);
    set_tool_group_hidden(hidden, groups[0].first, true);
    EXPECT_EQ(hidden, std::vector<std::string>{groups[0].first});
    // Hiding twice adds the id once, so the duplicate has to be put in by hand to show that
    // unhiding removes them all.
    hidden.push_back(groups[0].first);
    set_tool_group_hidden(hidden, groups[0].first, false);  // every occurrence
    EXPECT_TRUE(hidden.empty());
}

TEST_F(ShortcutWindows, TheSearchFieldTakesTheFirstTyping) {
    // No click comes between the two steps: the search field must have the focus as soon as the
    // window opens.
    test::play_frames(app, {{"then-action", "edit.keyboard_shortcuts"}, {"type", "levels"}});
    ASSERT_TRUE(app.menu.shortcuts_window);
    EXPECT_EQ(app.menu.shortcuts_window->search, "levels");
    EXPECT_TRUE(app.menu.shortcuts_window->search_focused);
    EXPECT_FALSE(app.modal_open());  // the window is not modal
    // Opening it again starts afresh.
    app.run_command(nullptr, "edit.menus");
    // The second command id leads to the same window, whose earlier search text is dropped.
    EXPECT_EQ(app.menu.shortcuts_window->search, "");
}

TEST_F(ShortcutWindows, ACapturedPressIsStoredAndTakenFromOtherCommands) {
    test::play_frames(app, {{"then-action", "edit.keyboard_shortcuts"}});
    ASSERT_TRUE(app.menu.shortcuts_window);
    // Sets the capture directly, where a user would click the row's shortcut button.
    app.menu.shortcuts_window->capturing = "image.adjust.levels";
    test::play_frames(app, {{"key", "K,cs"}});
    ASSERT_TRUE(app.menu.shortcuts_window);
    EXPECT_FALSE(app.menu.shortcuts_window->capturing);
    EXPECT_EQ(app.run.settings.shortcuts.at("image.adjust.levels"), "cmd+shift+K");
    // The setting keeps the stored form with cmd, while the lookup is keyed by the pressed form
    // with ctrl; both must change for the keys to work at once.
    EXPECT_EQ(app.menu.shortcut_lookup.at("ctrl+shift+K"), "image.adjust.levels");
    for (const auto& [id, keys] : app.run.settings.shortcuts) {
        if (id == "image.adjust.levels") continue;
        EXPECT_NE(keys, "cmd+shift+K") << id;
    }
}

TEST_F(ShortcutWindows, EscapeEndsACaptureWithoutAChange) {
    test::play_frames(app, {{"then-action", "edit.keyboard_shortcuts"}});
    ASSERT_TRUE(app.menu.shortcuts_window);
    app.menu.shortcuts_window->capturing = "image.adjust.levels";
    test::play_frames(app, {{"key", "Escape"}});
    // Escape is used up by the capture, so the window itself stays open.
    ASSERT_TRUE(app.menu.shortcuts_window);
    EXPECT_FALSE(app.menu.shortcuts_window->capturing);
    EXPECT_TRUE(app.run.settings.shortcuts.empty());
}

TEST_F(ShortcutWindows, TheSearchWindowClosesOnEscapeAndForgetsItsText) {
    test::play_frames(app, {{"then-action", "edit.search"}});
    ASSERT_TRUE(app.menu.search_open);
    // The text is set without typing; closing has to clear it, or the next opening would start
    // with an old search.
    app.menu.command_search = "lev";
    test::play_frames(app, {{"key", "Escape"}});
    EXPECT_FALSE(app.menu.search_open);
    EXPECT_EQ(app.menu.command_search, "");
}

TEST_F(ShortcutWindows, CustomizeToolbarOpensAsAWindow) {
    test::play_frames(app, {{"then-action", "edit.toolbar"}});
    EXPECT_TRUE(app.menu.customize_toolbar_open);
    EXPECT_FALSE(app.modal_open());
}

}  // namespace
}  // namespace orvane
