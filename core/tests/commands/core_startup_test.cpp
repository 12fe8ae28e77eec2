#include "commands/core_startup.h"

#include <gtest/gtest.h>

#include "commands/catalogue.h"
#include "commands/operation_registry_query.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

size_t count_available(const std::vector<CommandMenu>& menus) {
    size_t n = 0;
    for (const auto& [id, available] : flatten_catalogue(menus)) n += available ? 1 : 0;
    return n;
}

TEST(CoreStartup, FillsTheTablesOnceAndKeepsTheFirstServices) {
    CoreServices first_services, second_services;
    first_services.libraw_path = "first.so";
    second_services.libraw_path = "second.so";
    start_core(first_services);
    const OpRegistry first = build_op_registry();
    start_core(second_services);
    const OpRegistry second = build_op_registry();

    EXPECT_EQ(core_services().libraw_path, std::optional<std::string>("first.so"));
    ASSERT_EQ(second.size(), first.size());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().id, "image.adjust.invert");
    EXPECT_EQ(second.back().id, "layer.style.drop_shadow");

    // Only entries that run make menu items available: the layer-style descriptions do
    // not, and the catalogue answers as before start-up.
    EXPECT_TRUE(operation_registry_has("image.adjust.invert"));
    EXPECT_FALSE(operation_registry_has("layer.style.satin"));
    EXPECT_FALSE(command_is_available("layer.style.satin"));
    EXPECT_EQ(count_available(build_command_catalogue()), 581u - 98u);
}

}  // namespace
}  // namespace orvane
