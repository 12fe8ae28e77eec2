// What an open menu shows: indents, the live lists expanded where they stand, check
// marks and enabled states, worked out from the application state.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "commands/core_startup.h"
#include "image/recent_filters.h"
#include "shell/menu_rows.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {


// Builds short entry lists by hand, passes them with a windowed App to menu_rows, and compares the
// flat rows that come back. Where a test needs other state, it changes the settings, the layout,
// the recent filters or the type features first, because the rows depend on that state at the time
// of the call. The helpers reduce rows to plain strings, so that one comparison checks content,
// order and count together.
MenuEntry item(const char* id, const char* label, bool available = true) {
    MenuEntry e = new_menu_item(id, label);
    e.item()->available = available;
    return e;
}

// Separators become "---", so their place counts in the comparison. The check indent is part of
// the label's text and shows up here as leading spaces.
std::vector<std::string> labels(const std::vector<MenuRow>& rows) {
    std::vector<std::string> out;
    for (const MenuRow& r : rows) out.push_back(r.kind == MenuRow::Kind::Separator ? "---" : r.label);
    return out;
}

// Every row that isn't an Item becomes "-", a submenu as well as a separator.
std::vector<std::string> ids(const std::vector<MenuRow>& rows) {
    std::vector<std::string> out;
    for (const MenuRow& r : rows) out.push_back(r.kind == MenuRow::Kind::Item ? r.id : "-");
    return out;
}

class MenuRows : public ::testing::Test {
protected:
    // The recent filters live outside `app`, so a new fixture object doesn't empty them. They are
    // cleared before and after each test, or one test's filters would relabel another's "Last
    // Filter" row.
    void SetUp() override {
        start_core(CoreServices{});
        set_ui_language(UiLanguage::English);
        clear_recent_filters();
    }
    void TearDown() override { clear_recent_filters(); }
    App app = test::windowed_app();
};

// The indent is six spaces in front of the label. English is checked because SetUp made it the
// interface language.
TEST_F(MenuRows, OneCheckableItemIndentsEveryLabelOfItsMenu) {
    const std::vector<MenuEntry> plain = {item("help.help", "Help"), MenuEntry{Submenu{"More", {item("help.help", "H")}}}};
    EXPECT_EQ(labels(menu_rows(app, plain)), (std::vector<std::string>{"Help", "More"}));
    std::vector<MenuEntry> with_check = plain;
    with_check.push_back(item("app.language.en", "English"));
    const auto rows = menu_rows(app, with_check);
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"      Help", "      More", "      English"}));
    EXPECT_TRUE(rows[2].checked);
    EXPECT_FALSE(rows[0].checked);
}

TEST_F(MenuRows, TwelveRecentFilesShowTheFirstTenBeforeClearRecent) {
    // p0 to p11 go in and p10 and p11 get no row. The 12 rows expected below are 10 files, a
    // separator and Clear Recent, not the 12 files.
    for (int i = 0; i < 12; ++i) app.run.settings.recent.push_back("/pictures/p" + std::to_string(i) + ".png");
    const auto rows = menu_rows(app, {item("file.clear_recent", "Clear Recent")});
    ASSERT_EQ(rows.size(), 12u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[i].id, "file.recent." + std::to_string(i));
        EXPECT_EQ(rows[i].label, "p" + std::to_string(i) + ".png");
    }
    EXPECT_EQ(rows[10].kind, MenuRow::Kind::Separator);
    EXPECT_EQ(rows[11].id, "file.clear_recent");
    EXPECT_TRUE(rows[11].enabled);
}

TEST_F(MenuRows, NoRecentFilesShowOnlyADisabledClearRecent) {
    const auto rows = menu_rows(app, {item("file.clear_recent", "Clear Recent")});
    // A separator would add a "-" here, so this also proves that none is left standing above Clear
    // Recent.
    EXPECT_EQ(ids(rows), std::vector<std::string>{"file.clear_recent"});
    EXPECT_FALSE(rows[0].enabled);
}

struct WorkspaceCase {
    const char* workspace;
    bool paint_checked;
};

class CustomWorkspaceRows : public MenuRows, public ::testing::WithParamInterface<WorkspaceCase> {};

// "custom:Paint" is the beginning of "custom:Painting", so a match by prefix would check both rows
// when Painting is the workspace.
TEST_P(CustomWorkspaceRows, AreCheckedOnlyForTheWorkspaceOfThatExactName) {
    app.run.settings.custom_workspaces = {{"Paint", {}}, {"Painting", {}}};
    app.layout.workspace = GetParam().workspace;
    const auto rows = menu_rows(app, {item("window.workspace.essentials", "Essentials")});
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"window.workspace.custom:Paint", "window.workspace.custom:Painting",
                                                    "-", "window.workspace.essentials"}));
    EXPECT_EQ(rows[0].checked, GetParam().paint_checked);
    // The std::string makes this compare characters; two const char* would compare addresses.
    EXPECT_EQ(rows[1].checked, std::string(GetParam().workspace) == "custom:Painting");
}

INSTANTIATE_TEST_SUITE_P(Names, CustomWorkspaceRows,
                         ::testing::Values(WorkspaceCase{"custom:Paint", true}, WorkspaceCase{"custom:Painting", false},
                                           WorkspaceCase{"essentials", false}));

TEST_F(MenuRows, LastFilterKeepsItsLabelWithoutRecentFilters) {
    const auto rows = menu_rows(app, {item("filter.last", "Last Filter")});
    EXPECT_EQ(labels(rows), std::vector<std::string>{"Last Filter"});
}

// The newest filter comes first: Gaussian Blur, remembered last, takes over the filter.last row,
// and Box Blur follows with index 1, so no row has the id filter.recent.0.
TEST_F(MenuRows, RecentFiltersFollowLastFilterUnderTheirTitlesWithoutTheEllipsis) {
    remember_recent_filter("filter.blur.box", {});
    remember_recent_filter("filter.blur.gaussian", {});
    const auto rows = menu_rows(app, {item("filter.last", "Last Filter")});
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"Gaussian Blur", "Box Blur"}));
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"filter.last", "filter.recent.1"}));
    EXPECT_EQ(rows[1].enabled, rows[0].enabled);
}

TEST_F(MenuRows, AnOperationWithoutADescriptionIsLabelledByItsId) {
    EXPECT_EQ(menu_label_for_operation("filter.nothing.here"), "filter.nothing.here");
    EXPECT_EQ(menu_label_for_operation("filter.blur.gaussian"), "Gaussian Blur");
}

// "Off" shows that a separator doesn't count as something to choose. "Deep" has its only enabled
// item two levels down.
TEST_F(MenuRows, ASubmenuOfUnavailableItemsIsDisabled) {
    const std::vector<MenuEntry> entries = {
        MenuEntry{Submenu{"Off", {item("layer.some", "Some", false), MenuEntry{MenuSeparator{}}}}},
        MenuEntry{Submenu{"Languages", {item("app.language.vi", "Tiếng Việt", false)}}},
        MenuEntry{Submenu{"Deep", {MenuEntry{Submenu{"Inner", {item("help.help", "Help")}}}}}}};
    const auto rows = menu_rows(app, entries);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_TRUE(rows[1].enabled);  // a language always counts
    EXPECT_TRUE(rows[2].enabled);  // an enabled item at any depth
}

TEST_F(MenuRows, OpenTypeItemsAreCheckedByTheFeaturesInEffect) {
    // Standard ligatures are on until "-liga" turns them off; the others when listed.
    EXPECT_EQ(menu_entry_check_state(app, "type.opentype.ligatures"), 1);
    EXPECT_EQ(menu_entry_check_state(app, "type.opentype.swash"), 0);
    // Both commands toggle, but from opposite starts: with no features listed, ligatures go from 1
    // to 0 and swash from 0 to 1.
    app.run_command(nullptr, "type.opentype.ligatures");
    app.run_command(nullptr, "type.opentype.swash");
    EXPECT_EQ(menu_entry_check_state(app, "type.opentype.ligatures"), 0);
    EXPECT_EQ(menu_entry_check_state(app, "type.opentype.swash"), 1);
    // 2 is neither checked nor unchecked: the id has the OpenType prefix but names no known
    // feature.
    EXPECT_EQ(menu_entry_check_state(app, "type.opentype.nothing"), 2);
    // A checkable item indents the whole menu.
    const auto rows = menu_rows(app, {item("type.opentype.swash", "Swash"), item("type.create_work_path", "Create Work Path")});
    EXPECT_TRUE(rows[0].checked);
    EXPECT_EQ(rows[1].label, "      Create Work Path");
}

}  // namespace
}  // namespace orvane
