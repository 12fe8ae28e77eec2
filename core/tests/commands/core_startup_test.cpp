#include "commands/core_startup.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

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

// The adjustments whose pixels each depend on that pixel alone come a row of tiles at a
// time (their live previews stream); joined, the rows are exactly the whole result, with
// and without a selection, over a map with a hole and rows of several tiles.
TEST(CoreStartup, PerPixelAdjustmentsComeInBandsThatMakeTheWholeResult) {
    start_core(CoreServices{});
    TileMap layer;
    for (int32_t y = 0; y < 700; ++y)
        for (int32_t x = 0; x < 600; ++x)
            if (x / kTileSize != 1 || y / kTileSize != 1)
                layer.write_pixel(x, y, Rgba{float(x % 255) / 254.f, float(y % 211) / 210.f,
                                             float((x + y) % 97) / 96.f, float((x * y) % 5 + 1) / 5.f});
    MaskTiles selection;
    for (int32_t y = 30; y < 500; ++y)
        for (int32_t x = 90; x < 420; ++x) selection.write_value(x, y, float((x + 2 * y) % 9) / 8.f);
    const OpContext canvas{Rect{0, 0, 600, 700}, Rgb{}, Rgb{1, 1, 1}};
    struct Case {
        const char* op;
        ParamMap params;
        const MaskTiles* selection;
    };
    const std::vector<Case> cases = {
        {"image.adjust.levels", {{"in_black", 10.f}, {"in_white", 240.f}, {"gamma", 1.4f}}, nullptr},
        {"image.adjust.levels", {{"in_black", 30.f}, {"out_white", 200.f}}, &selection},
        {"image.adjust.curves", {{"p25", 90.f}, {"p75", 170.f}}, nullptr},
        {"image.adjust.curves", {{"p50", 60.f}}, &selection},
        {"image.adjust.hue_saturation", {{"hue", 40.f}, {"saturation", 35.f}, {"lightness", -10.f}}, nullptr},
        {"image.adjust.hue_saturation", {{"colorize", 1.f}, {"hue", 200.f}, {"saturation", 50.f}}, &selection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + (c.selection ? " in a selection" : ""));
        ASSERT_TRUE(op_makes_bands(c.op));
        ApplyOpResult whole = apply_op(c.op, layer, c.selection, c.params, canvas);
        ASSERT_TRUE(whole.ok());
        whole->prune_empty_tiles();
        TileMap joined;
        int32_t last_row = std::numeric_limits<int32_t>::min();
        const Status done = apply_op_to_bands(c.op, layer, c.selection, c.params, canvas, [&](const Rect& band, TileMap part) {
            const int32_t row = band.y / kTileSize;
            EXPECT_GT(row, last_row);
            last_row = row;
            for (const auto& [at, tile] : part.tiles()) {
                EXPECT_EQ(at.ty, row);
                joined.put_tile(at.tx, at.ty, tile);
            }
        });
        ASSERT_TRUE(done.ok()) << done.error().fmt();
        ASSERT_EQ(joined.tiles().size(), whole->tiles().size());
        for (const auto& [at, tile] : whole->tiles())
            for (int32_t y = 0; y < kTileSize; ++y)
                for (int32_t x = 0; x < kTileSize; ++x) {
                    const int32_t px = at.tx * kTileSize + x, py = at.ty * kTileSize + y;
                    const Rgba a = whole->read_pixel(px, py), b = joined.read_pixel(px, py);
                    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << px << ", " << py;
                }
    }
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
