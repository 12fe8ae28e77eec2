/*
 * Checks which commands end up available once the catalogue has been marked. Items built
 * unavailable can be switched on by a registry predicate or by a fixed list of ids, and marking
 * never switches one off. Most tests flatten the menus into (id, available) pairs in menu order
 * and compare them with the reference table or a hand-written list. The predicates passed in stand
 * for a registry, so the results don't depend on which operations are registered.
 */
#include "commands/availability.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "commands/catalogue.h"
#include "commands/menu_data.h"
#include "commands/menu_walks.h"

namespace orvane {
namespace {

using catalogue_fixture::empty_registry_has;
using catalogue_fixture::FixtureRow;
using catalogue_fixture::fixture_registry_has;
using catalogue_fixture::Mark;
using catalogue_fixture::Row;

// Menu, submenu and separator rows are dropped because the flattened catalogue holds items only;
// after that, index i means the same item in both lists.
std::vector<FixtureRow> fixture_items() {
    std::vector<FixtureRow> items;
    for (const FixtureRow& row : catalogue_fixture::rows()) {
        if (row.kind == Row::Item) items.push_back(row);
    }
    return items;
}

// Counts items, not distinct ids, so an id listed twice would count twice.
size_t count_available(const std::vector<CommandMenu>& menus) {
    size_t n = 0;
    for (const auto& [id, available] : flatten_catalogue(menus)) n += available ? 1 : 0;
    return n;
}

TEST(CatalogueAvailability, WithTheRegistryEveryItemEndsAsTheReferenceSays) {
    const auto flat = flatten_catalogue(build_command_catalogue(fixture_registry_has));
    const std::vector<FixtureRow> items = fixture_items();
    // Must stop the test on a mismatch, since the loop below indexes flat by the size of items.
    ASSERT_EQ(flat.size(), items.size());
    size_t stays = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].id);
        EXPECT_EQ(flat[i].first, items[i].id);
        EXPECT_EQ(flat[i].second, items[i].mark != Mark::Stays);
        stays += items[i].mark == Mark::Stays ? 1 : 0;
    }
    // The 43 items that stay unavailable and the 581 available ones add up to the 624 items of the
    // catalogue.
    EXPECT_EQ(stays, 43u);
    EXPECT_EQ(count_available(build_command_catalogue(fixture_registry_has)), 581u);
}

TEST(CatalogueAvailability, WithoutTheRegistryOnlyBuiltAndFixedListItemsAreAvailable) {
    const auto flat = flatten_catalogue(build_command_catalogue(empty_registry_has));
    const std::vector<FixtureRow> items = fixture_items();
    ASSERT_EQ(flat.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].id);
        EXPECT_EQ(flat[i].second, items[i].mark == Mark::None || items[i].mark == Mark::FixedList);
    }
    // The 98 are the items marked Registry: they are the only ones that differ between the two
    // registries, which leaves 483.
    EXPECT_EQ(count_available(build_command_catalogue(empty_registry_has)), 581u - 98u);
    // A null predicate is accepted and gives the same count as a registry that knows nothing.
    EXPECT_EQ(count_available(build_command_catalogue(nullptr)), 581u - 98u);
}

TEST(CatalogueAvailability, TheQueriesFollowTheRegistryAndTheFixedList) {
    struct Case {
        const char* id;
        bool listed;
        bool with_registry;
        bool without_registry;
    };
    // Being known to the registry isn't enough: an id must also be a menu item. Ids match on the
    // exact text, so another case, a missing last letter or a trailing space all fail.
    const Case cases[] = {
        {"file.new", true, true, true},
        {"image.adjust.invert", true, true, true},    // built available
        {"layer.adjust.invert", true, true, true},    // fixed list
        {"edit.cut", true, true, true},               // fixed list
        {"file.close_others", true, true, true},      // fixed list, built available anyway
        {"image.adjust.levels", true, true, false},   // registry
        {"select.modify.border", true, true, false},  // registry
        {"file.package", true, false, false},         // stays unavailable
        {"window.timeline", true, false, false},
        {"layer.content_options.gradient", false, false, false},  // the registry's, not a menu item
        {"Open Recent", false, false, false},                     // a submenu label
        {"File", false, false, false},                            // a menu title
        {"FILE.NEW", false, false, false},
        {"file.ne", false, false, false},
        {"file.new ", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(command_is_listed(c.id), c.listed);
        EXPECT_EQ(command_is_available(c.id, fixture_registry_has), c.with_registry);
        EXPECT_EQ(command_is_available(c.id, empty_registry_has), c.without_registry);
    }
}

TEST(CatalogueAvailability, TheExtraListHoldsEightyFiveDistinctMenuCommandsTheRegistryLacks) {
    const auto extra = extra_available_ids();
    ASSERT_EQ(extra.size(), 85u);
    EXPECT_EQ(extra.front(), "edit.cut");
    EXPECT_EQ(extra.back(), "file.close_others");
    std::set<std::string_view> distinct(extra.begin(), extra.end());
    EXPECT_EQ(distinct.size(), 85u);

    // The views stay valid after the temporary vector of rows is gone, because each row's id
    // points into the constant fixture table and not into the vector.
    std::set<std::string_view> fixed_marked;
    for (const FixtureRow& row : fixture_items()) {
        if (row.mark == Mark::FixedList) fixed_marked.insert(row.id);
    }
    EXPECT_EQ(fixed_marked.size(), 79u);
    size_t marked_elsewhere = 0;
    for (std::string_view id : extra) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(is_extra_available_id(id));
        EXPECT_TRUE(command_is_listed(id));
        // The registry and the fixed list must not overlap; an id held by both would make the 98
        // above wrong, as it would stay available without the registry.
        EXPECT_FALSE(fixture_registry_has(id));
        if (!fixed_marked.count(id)) ++marked_elsewhere;
    }
    // With the loop above this checks both directions: all 79 marked ids are in the list, and the
    // remaining 85 - 79 = 6 are marked otherwise.
    for (std::string_view id : fixed_marked) EXPECT_TRUE(distinct.count(id)) << id;
    EXPECT_EQ(marked_elsewhere, 6u);  // the five rasterize items and Close Others, built available
    EXPECT_FALSE(is_extra_available_id("edit.cu"));
    EXPECT_FALSE(is_extra_available_id("edit.cut "));
    EXPECT_FALSE(is_extra_available_id(""));
}

// A registry of one id, so that any other item that turns available got there by another way.
bool knows_only_alpha(std::string_view id) { return id == "x.alpha"; }

TEST(CatalogueAvailability, MarkingSetsFlagsThroughNestedSubmenusAndNeverClearsThem) {
    using namespace menu_data;
    // Covers each outcome: x.alpha is known to the registry at two depths, x.beta is built
    // available and must stay so although the registry lacks it, edit.cut comes from the fixed
    // list, and x.gamma and x.delta have no source and stay unavailable.
    std::vector<MenuEntry> entries = {
        unavailable_item("x.alpha", "Alpha"),
        item("x.beta", "Beta"),
        separator(),
        submenu("Outer", {unavailable_item("x.gamma", "Gamma"),
                          submenu("Inner", {unavailable_item("x.alpha", "Alpha again"),
                                            unavailable_item("edit.cut", "Cut", "cmd+X")})}),
        unavailable_item("x.delta", "Delta"),
    };
    mark_available_items(entries, knows_only_alpha);
    std::vector<std::pair<std::string, bool>> flat;
    flatten_menu_entries(entries, flat);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"x.alpha", true}, {"x.beta", true}, {"x.gamma", false}, {"x.alpha", true}, {"edit.cut", true},
        {"x.delta", false}};
    EXPECT_EQ(flat, expected);
    EXPECT_TRUE(entries[2].is_separator());
    // The path goes through Outer (3) and Inner (1) to Cut (1), and shows that marking changes the
    // flag and leaves the shortcut alone.
    EXPECT_EQ(entries[3].submenu()->entries[1].submenu()->entries[1].item()->shortcut,
              std::optional<std::string>("cmd+X"));

    std::vector<MenuEntry> none;
    mark_available_items(none, knows_only_alpha);
    EXPECT_TRUE(none.empty());
}

TEST(CatalogueAvailability, FlatteningPutsSubmenuItemsInPlaceAndAppendsToTheList) {
    using namespace menu_data;
    const std::vector<MenuEntry> entries = {
        item("a.one", "One"),
        submenu("Sub", {item("a.two", "Two"), submenu("Deeper", {unavailable_item("a.three", "Three")}),
                        separator(), item("a.four", "Four")}),
        item("a.five", "Five"),
    };
    // The list starts with an entry so that a function that cleared or overwrote its output would
    // be caught.
    std::vector<std::pair<std::string, bool>> flat = {{"kept", false}};
    flatten_menu_entries(entries, flat);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"kept", false}, {"a.one", true}, {"a.two", true}, {"a.three", false}, {"a.four", true}, {"a.five", true}};
    EXPECT_EQ(flat, expected);
    // An empty menu adds nothing and leaves the earlier pairs in place.
    flatten_menu_entries({}, flat);
    EXPECT_EQ(flat, expected);
}

}  // namespace
}  // namespace orvane
