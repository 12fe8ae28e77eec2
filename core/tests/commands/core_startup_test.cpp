#include "commands/core_startup.h"

#include <gtest/gtest.h>

#include "commands/catalogue.h"
#include "commands/operation_registry_query.h"
#include "filters/first_engine/first_engine.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "support/fresh_run.h"

namespace orvane {
namespace {

size_t count_available(const std::vector<CommandMenu>& menus) {
    size_t n = 0;
    for (const auto& [id, available] : flatten_catalogue(menus)) n += available ? 1 : 0;
    return n;
}

// The first start-up of a process is checked in a process of its own: any test before
// this one may have started the core already.
TEST(CoreStartup, FillsTheTablesOnceAndKeepsTheFirstServices) {
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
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
    EXPECT_EQ(second.size(), 146u);
    EXPECT_EQ(second.front().id, "image.adjust.brightness_contrast");
    EXPECT_EQ(second.back().id, "layer.style.drop_shadow");

    // The catalogue asks both registries: every menu command the registry serves is
    // available, descriptions without a kernel included, and Invert (built available, no
    // registry entry) stays available.
    EXPECT_FALSE(operation_registry_has("image.adjust.invert"));
    EXPECT_TRUE(command_is_available("image.adjust.invert"));
    EXPECT_TRUE(operation_registry_has("layer.style.satin"));
    EXPECT_TRUE(operation_registry_has("image.size"));
    EXPECT_FALSE(operation_registry_has("image.size "));
    EXPECT_EQ(count_available(build_command_catalogue()), 581u);
}

TEST(CoreStartup, PutsTheFirstFilterEngineIntoTheChain) {
    start_core(CoreServices{});
    TileMap tiles;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) tiles.write_pixel(x, y, Rgba{0.2f + 0.05f * float(x), 0.5f, 0.7f, 1.f});
    OpContext context;
    context.rect = Rect{0, 0, 8, 8};
    // Every id of the engine runs through apply_op with its registered defaults.
    for (std::string_view id : first_engine_ids()) {
        SCOPED_TRACE(std::string(id));
        const ApplyOpResult result = apply_op(id, tiles, nullptr, {}, context);
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().user_message());
    }
}

}  // namespace
}  // namespace orvane
