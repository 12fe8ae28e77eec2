/*
 * Runs the whole table of engine filters through shared checks, so a filter added to the table is
 * tested without a new case here. The checks cover equal results for any thread count, refusal of
 * areas too large for one buffer, and the link between a kernel and its description in the op
 * table. The parameters come from a helper that has to give each filter something to do.
 */
#include "filters/engine_filters.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/filter_test_images.h"
#include "ops/apply_op.h"
#include "ops/op_table.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Parameters that make each filter do real work (anything absent reads as 0).
ParamMap working_params(std::string_view id) {
    // These filters get their own values; the ones not named here share the map at the end, from
    // which each takes the keys it knows.
    if (id == "filter.noise.dust") return {{"radius", 3.f}, {"threshold", 8.f}};
    if (id == "filter.other.maximum" || id == "filter.other.minimum") return {{"radius", 3.f}, {"shape", 1.f}};
    if (id == "filter.distort.wave")
        return {{"generators", 4.f}, {"wl_min", 8.f},    {"wl_max", 60.f},   {"amp_min", 2.f},
                {"amp_max", 12.f},   {"scale_h", 100.f}, {"scale_v", 70.f}, {"seed", 3.f}};
    if (id == "filter.blur.motion") return {{"distance", 30.f}, {"angle", 30.f}};
    return {{"radius", 3.f}, {"amount", 60.f}, {"angle", 120.f}, {"ripple_size", 2.f}, {"mode", 1.f},
            {"dx", 17.f},    {"dy", -5.f},      {"edges", 2.f},    {"cell", 6.f},        {"height", 3.f}};
}

TEST(EngineFiltersTest, EveryFilterGivesTheSameBytesOnOneThreadAndOnAll) {
    // A half-transparent stripe and an off-grid value, so float paths run too.
    TileMap tiles = testing::layer_of(testing::test_picture(290, 270, 5), 3, 2);
    // All four values lie between 8-bit steps; 0.123456, for example, is 31.48 of 255.
    for (int32_t x = 0; x < 290; ++x) tiles.write_pixel(x + 3, 40, Rgba{0.3f, 0.123456f, 0.9f, 0.5f});
    MaskTiles selection;
    // Columns 0 to 99 are fully selected, 100 to 199 half and the rest not at all, so full,
    // blended and skipped pixels all occur in one run.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 200; ++x) selection.write_value(x, y, x < 100 ? 1.f : 0.5f);
    OpContext ctx;
    ctx.rect = Rect{0, 0, 300, 280};
    ctx.foreground = Rgb{0.1f, 0.2f, 0.3f};
    for (const OpKernelRow& f : engine_filters()) {
        SCOPED_TRACE(std::string(f.id));
        const ParamMap params = working_params(f.id);
        // The same call runs twice, first on a single thread and then on all, and a result that
        // depended on how rows or tiles are split would differ.
        auto [one, all] = testing::with_pool_of_one_and_all([&] { return f.kernel(tiles, &selection, params, ctx); });
        ASSERT_TRUE(one.ok());
        ASSERT_TRUE(all.ok());
        EXPECT_TRUE(testing::same_pixels(one.value(), all.value()));
        // A new filter that fails here probably needs parameters of its own in working_params.
        EXPECT_FALSE(testing::same_pixels(one.value(), tiles)) << "the filter changed nothing";
    }
}

TEST(EngineFiltersTest, FarApartTilesAreRefusedAsTooLarge) {
    TileMap tiles = testing::map_of({{0, 0, Rgba{1.f, 1.f, 1.f, 1.f}}});
    // Two stored pixels span a box of about 4 × 10^18 pixels; four channels each would overflow a
    // signed 64-bit count. The coordinates themselves still fit in int32_t.
    tiles.write_pixel(2000000000, 2000000000, Rgba{1.f, 1.f, 1.f, 1.f});
    OpContext ctx;
    ctx.rect = Rect{0, 0, 2100000000, 2100000000};
    // Every filter that reads the layer into one buffer (Clouds writes tiles only).
    for (const OpKernelRow& f : engine_filters()) {
        const std::string_view id = f.id;
        if (id == "filter.render.clouds" || id == "filter.render.difference_clouds")
            continue;
        SCOPED_TRACE(std::string(f.id));
        // Keys left out read as 0, so the refusal is expected even from a filter such as twirl
        // that then has nothing to turn.
        ApplyOpResult result = f.kernel(tiles, nullptr, {{"radius", 1.f}, {"cell", 4.f}}, ctx);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), CoreError::message("the area is too large to process"));
    }
}

TEST(EngineFiltersTest, KernelsAttachToTheirDescriptionsAndRunThroughApplyOp) {
    // A description of the test's own when the table has none yet; dropped afterwards.
    const bool described = find_op("filter.noise.median") != nullptr;
    if (!described) {
        OpSpec spec;
        spec.id = "filter.noise.median";
        spec.title = "Median...";
        spec.scope = "pixels";
        spec.params.push_back(ParamSpec{"radius", "Radius", "px", nullptr, 1.f, 500.f, 1.f, 1.f});
        // The entry starts with a description and no kernel. It has to exist before
        // register_engine_filters runs, which attaches the kernel to it.
        register_op(fixed_op_entry(std::move(spec), NoKernel{}));
    }
    register_engine_filters();
    const testing::RgbBytes picture = testing::test_picture(30, 20, 14);
    OpContext ctx;
    ctx.rect = Rect{0, 0, 30, 20};
    // Radius 0 is clamped to the description's minimum of 1 before the kernel sees it.
    ApplyOpResult through = apply_op("filter.noise.median", testing::layer_of(picture), nullptr, {{"radius", 0.f}}, ctx);
    // The direct call skips the clamping, so it is given the radius of 1 that apply_op should
    // arrive at.
    ApplyOpResult direct = (*find_engine_filter("filter.noise.median"))(testing::layer_of(picture), nullptr,
                                                                       {{"radius", 1.f}}, ctx);
    ASSERT_TRUE(through.ok());
    ASSERT_TRUE(direct.ok());
    EXPECT_TRUE(testing::same_pixels(through.value(), direct.value()));
    // Removed only if this test added it; a description that was there before must stay for other
    // tests.
    if (!described) unregister_op("filter.noise.median");
}

}  // namespace
}  // namespace orvane
