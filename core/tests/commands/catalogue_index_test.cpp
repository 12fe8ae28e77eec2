// The kept catalogue answers as a catalogue built afresh, and follows the operation table.
#include "commands/catalogue_index.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/text/text_lookup.h"
#include "commands/catalogue.h"
#include "commands/core_startup.h"
#include "commands/menu_walks.h"
#include "ops/op_table.h"
#include "support/language_guard.h"

namespace orvane {
namespace {

// Every listed id of a fresh build, available when any of its items is.
std::map<std::string, bool> fresh_availability() {
    std::map<std::string, bool> by_id;
    for (const auto& [id, available] : flatten_catalogue(build_command_catalogue())) by_id[id] |= available;
    return by_id;
}

std::vector<CommandMenu> fresh_localized_menus() {
    std::vector<CommandMenu> menus = build_command_catalogue();
    for (CommandMenu& menu : menus) {
        menu.title = translate_text(menu.title, is_vietnamese_ui());
        localize_menu_entries(menu.entries);
    }
    return menus;
}

class CatalogueIndexTest : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(CatalogueIndexTest, AnswersAsAFreshBuildForEveryCommandId) {
    const std::map<std::string, bool> fresh = fresh_availability();
    ASSERT_FALSE(fresh.empty());
    size_t unavailable = 0;
    for (const auto& [id, available] : fresh) {
        EXPECT_TRUE(command_is_listed(id)) << id;
        EXPECT_EQ(command_is_available(id), available) << id;
        unavailable += available ? 0 : 1;
    }
    // Both answers occur, so a constant reply would fail above.
    EXPECT_GT(unavailable, 0u);
    EXPECT_LT(unavailable, fresh.size());
    for (const char* id : {"", "file", "file.new.", "layer.no_such_command", "File.New"}) {
        EXPECT_FALSE(command_is_listed(id)) << id;
        EXPECT_FALSE(command_is_available(id)) << id;
    }
    EXPECT_EQ(catalogue_index()->menus, build_command_catalogue());
}

TEST_F(CatalogueIndexTest, LocalizedMenusMatchAFreshBuildInBothLanguages) {
    for (UiLanguage language : {UiLanguage::English, UiLanguage::Vietnamese}) {
        LanguageGuard guard(language);
        EXPECT_EQ(build_localized_menus(), fresh_localized_menus()) << int(language);
    }
    // A Vietnamese copy leaves the kept English texts as they were.
    {
        LanguageGuard guard(UiLanguage::Vietnamese);
        (void)build_localized_menus();
    }
    LanguageGuard guard(UiLanguage::English);
    EXPECT_EQ(build_localized_menus(), fresh_localized_menus());
}

TEST_F(CatalogueIndexTest, FollowsAnOperationRegisteredAndRemovedAfterItWasBuilt) {
    // A listed id that neither the table nor the session's own list makes available.
    std::string id;
    for (const auto& [item, available] : fresh_availability())
        if (!available && !find_op(item)) {
            id = item;
            break;
        }
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(command_is_available(id));

    OpSpec spec;
    spec.id = id;
    spec.title = "Test Operation";
    spec.scope = "pixels";
    register_op(fixed_op_entry(std::move(spec), NoKernel{}));
    EXPECT_TRUE(command_is_available(id)) << id;
    EXPECT_TRUE(find_menu_item(build_localized_menus(), id)->available) << id;
    unregister_op(id);
    EXPECT_FALSE(command_is_available(id)) << id;
    EXPECT_TRUE(command_is_listed(id)) << id;
}

}  // namespace
}  // namespace orvane
