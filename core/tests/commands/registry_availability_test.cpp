// The catalogue marked by the real registries ends as the menu reference says: every
// item waiting on the registry becomes available, nothing else does.
#include <gtest/gtest.h>

#include <set>

#include "catalogue_fixture.h"
#include "commands/catalogue.h"
#include "commands/operation_registry_query.h"
#include "ops/op_registry.h"
#include "ops/registry/register_operations.h"

namespace orvane {
namespace {

using catalogue_fixture::FixtureRow;
using catalogue_fixture::Mark;

TEST(RegistryAvailability, TheRealRegistriesMarkExactlyTheItemsTheReferenceWaitsOn) {
    register_operation_descriptions();
    const auto flat = flatten_catalogue(build_command_catalogue(operation_registry_has));
    std::vector<FixtureRow> items;
    for (const FixtureRow& row : catalogue_fixture::rows())
        if (row.kind == catalogue_fixture::Row::Item) items.push_back(row);
    ASSERT_EQ(flat.size(), items.size());
    std::set<std::string_view> waiting;
    size_t available = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].id);
        EXPECT_EQ(flat[i].second, items[i].mark != Mark::Stays);
        if (items[i].mark == Mark::Registry) {
            waiting.insert(items[i].id);
            EXPECT_TRUE(find_op_spec(items[i].id).has_value());
        }
        available += flat[i].second ? 1 : 0;
    }
    EXPECT_EQ(available, 581u);
    EXPECT_EQ(waiting.size(), 98u);
}

}  // namespace
}  // namespace orvane
