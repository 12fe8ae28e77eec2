// The gallery engine: which ids it takes, the values and margins it hands each filter,
// and the rectangles it works on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/gallery_engine.h"
#include "gallery/gallery_test_setup.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// Every plan here is made against this rectangle, which is therefore the expected target unless a
// filter narrows it.
const OpContext kContext{{0, 0, 600, 400}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

// Reports a refused id with EXPECT, since ASSERT can't be used in a function that returns a value.
// The caller then gets a default plan instead of reading an empty optional, and its own checks go
// on.
GalleryPlan plan_of(std::string_view id, const ParamMap& params, const TileMap& tiles = {},
                    const MaskTiles* selection = nullptr) {
    std::optional<GalleryPlan> plan = plan_gallery_op(id, tiles, selection, params, kContext);
    EXPECT_TRUE(plan.has_value()) << id;
    return plan ? std::move(*plan) : GalleryPlan{};
}

// The count is fixed, so adding or removing a filter means updating it here. Planning answers a
// foreign id with an empty optional, whereas running one gives an error that names the id.
TEST(GalleryEngine, TakesExactlyTheFortyThreeIds) {
    ASSERT_EQ(gallery_filter_ids().size(), 43u);
    for (std::string_view id : gallery_filter_ids()) EXPECT_TRUE(plan_gallery_op(id, {}, nullptr, {}, kContext)) << id;
    // Near misses: wrong case, a trailing space, a bare prefix, one letter short, one letter too
    // many, and a real-looking id from another group. The eighteen letters match the length of
    // "filter.sketch.stam", so length alone must not decide.
    for (const std::string& id : std::vector<std::string>{"filter.sketch.Stamp", "filter.sketch.stamp ", "filter.gallery", "filter.sketch.stam",
                                 std::string(18, 'a'), "filter.brush_strokes.accented_edgesX", "filter.blur.gaussian"})
        EXPECT_FALSE(plan_gallery_op(id, {}, nullptr, {}, kContext)) << id;
    const ApplyOpResult other = run_gallery_op("filter.sketch.Stamp", {}, nullptr, {}, kContext);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error(), CoreError::message("unknown operation filter.sketch.Stamp"));
    // A filter whose routine maker answers none has no implementation.
    const testing::ScopedChromeWithoutRoutine without;
    // The guard above needs its name: an unnamed temporary would be destroyed at the end of its
    // own statement, before this call.
    const ApplyOpResult none = run_gallery_op("filter.sketch.chrome", {}, nullptr, {}, kContext);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), CoreError::message("operation filter.sketch.chrome has no implementation"));
}

// One row of the margin table: the values as a caller passes them, before conversion, and the
// margin the plan must then hold.
struct MarginCase {
    const char* id;
    ParamMap params;
    uint32_t margin;
};

// Rows with no values pin the margin that the defaults give. The pairs for one filter show how the
// margin moves: Spatter goes from 46 to 57 when the radius goes from 20 to 21, and Neon Glow's
// negative size still gives a positive margin.
TEST(GalleryEngine, MarginsFollowTheConvertedValues) {
    const MarginCase cases[] = {
        {"filter.sketch.photocopy", {}, 4},
        {"filter.brush_strokes.crosshatch", {}, 5},
        {"filter.sketch.stamp", {{"smoothness", 5.4f}}, 35},
        {"filter.sketch.stamp", {{"smoothness", 33.7f}}, 48},
        {"filter.artistic.neon_glow", {{"size", -7.f}}, 30},
        {"filter.distort.glass", {{"distortion", 0.f}, {"smoothness", 1.f}}, 9},
        {"filter.distort.glass", {{"distortion", 20.f}, {"smoothness", 15.f}}, 258},
        {"filter.brush_strokes.spatter", {{"radius", 20.f}, {"smoothness", 1.f}}, 46},
        {"filter.brush_strokes.spatter", {{"radius", 21.f}, {"smoothness", 1.f}}, 57},
        {"filter.artistic.underpainting", {{"brush", 40.f}, {"coverage", 40.f}}, 63},
        {"filter.sketch.bas_relief", {{"detail", 15.f}, {"smoothness", 1.f}}, 4},
        {"filter.sketch.chrome", {{"detail", 10.f}, {"smoothness", 0.f}}, 22},
        {"filter.artistic.plastic_wrap", {{"detail", 15.f}, {"smoothness", 1.f}}, 6},
        {"filter.texture.texturizer", {}, 0},
    };
    // Some ids appear twice, so on a failure the expected margin tells which row it was.
    for (const MarginCase& c : cases) EXPECT_EQ(plan_of(c.id, c.params).margin, c.margin) << c.id;
}

TEST(GalleryEngine, GrainKindsHaveTheirMargins) {
    const uint32_t expected[] = {0, 0, 0, 2, 16, 16, 2, 0, 0, 2};  // by internal kind
    for (uint32_t kind = 0; kind < 10; ++kind)
        EXPECT_EQ(plan_of("filter.texture.grain", {{"type", float(kind)}}).margin, expected[kind]) << kind;
    // The "grain" value is numbered differently from the internal "type": type 7 has margin 0 in
    // the table above, but grain 7 must give 16.
    EXPECT_EQ(plan_of("filter.texture.grain", {{"grain", 7.f}}).margin, 16u);  // Horizontal
    EXPECT_EQ(plan_of("filter.texture.grain", {{"grain", 9.f}}).margin, 2u);   // Speckle
}

// Checks values after planning: some keep their fraction, some are rescaled, some become whole
// numbers, and values that were not passed get defaults.
TEST(GalleryEngine, ConvertsAsEachFilterTakesItsValues) {
    const GalleryPlan stamp = plan_of("filter.sketch.stamp", {{"smoothness", 5.4f}});
    EXPECT_FLOAT_EQ(stamp.call.values.get_float("smoothness"), 5.4f);
    const GalleryPlan neon = plan_of("filter.artistic.neon_glow", {{"size", -7.f}, {"glow_b", 255.f}});
    EXPECT_EQ(neon.call.values.get("size"), -7.0);
    // A colour channel arrives as 0 to 255 and is handed on as a fraction, so 255 becomes 1.
    EXPECT_FLOAT_EQ(neon.call.values.get_float("glow_b"), 1.f);
    const GalleryPlan plaster = plan_of("filter.sketch.plaster", {{"light", 7.6f}});
    EXPECT_EQ(plaster.call.values.get_unsigned("light"), 7u);  // "Bottom Right", (1, 1)
    const GalleryPlan photocopy = plan_of("filter.sketch.photocopy", {});
    EXPECT_EQ(photocopy.call.values.get_unsigned("detail"), 1u);
    const GalleryPlan grain = plan_of("filter.texture.grain", {});
    EXPECT_EQ(grain.call.values.get("contrast"), 50.0);
    EXPECT_EQ(grain.call.values.get("gain"), 1.0);
    const GalleryPlan dry = plan_of("filter.artistic.dry_brush", {});
    EXPECT_EQ(dry.call.values.get_signed("texture"), 1);
    // Rounding halves away from zero before clamping.
    EXPECT_EQ(plan_of("filter.artistic.paint_daubs", {{"size", 2.5f}}).call.values.get_unsigned("size"), 3u);
    // The depth is not proportional to the distortion: 0 still gives 3, and 20 gives 224 rather
    // than twenty times the 18 of distortion 1.
    EXPECT_EQ(glass_refraction_depth(0), 3);
    EXPECT_EQ(glass_refraction_depth(1), 18);
    EXPECT_EQ(glass_refraction_depth(20), 224);
}

// The layer's one painted pixel lies outside the expected box, so the box is cut to the tiles the
// layer has, not to its painted pixels.
TEST(GalleryEngine, CutoutTargetIsTheSelectionBoxInsideTheTiles) {
    TileMap tiles;
    tiles.write_pixel(300, 10, {1.f, 0.f, 0.f, 1.f});  // tile (1, 0): x 256 … 511
    MaskTiles selection;
    selection.write_value(280, 20, 1.f);
    // A partly selected pixel counts too; without it the box would shrink to the single pixel at
    // (280, 20).
    selection.write_value(290, 30, 0.5f);
    selection.write_value(50, 50, 1.f);  // outside the layer's tiles
    const GalleryPlan cutout = plan_of("filter.artistic.cutout", {}, tiles, &selection);
    // Both ends are included: x runs from 280 to 290 and y from 20 to 30, which makes 11 each way.
    // Counting (50, 50) would have moved the left edge to 50.
    const Rect box{280, 20, 11, 11};
    EXPECT_EQ(cutout.target, box);
    EXPECT_EQ(cutout.call.context.rect, box);
    EXPECT_EQ(cutout.call.work, box);
    // Another filter keeps the context's rectangle as its target.
    EXPECT_EQ(plan_of("filter.texture.texturizer", {}, tiles, &selection).target, kContext.rect);
}

TEST(GalleryEngine, ApplyOpReachesTheGalleryThroughTheChain) {
    // Both tests that go through apply_op make this call first; those that call plan_gallery_op or
    // run_gallery_op directly do without it.
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(40, 30);
    ApplyOpResult result = apply_op("filter.texture.texturizer", tiles, nullptr, {{"relief", 10.f}}, kContext);
    ASSERT_TRUE(result.ok()) << result.error().text();
    // Counts pixels whose red differs. One is enough, as this test is about reaching the filter
    // and not about its exact result.
    int changed = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) changed += result->read_pixel(x, y).r != tiles.read_pixel(x, y).r;
    EXPECT_GT(changed, 0);
    const testing::ScopedChromeWithoutRoutine without;
    ApplyOpResult chrome = apply_op("filter.sketch.chrome", tiles, nullptr, {}, kContext);
    ASSERT_FALSE(chrome.ok());
    EXPECT_EQ(chrome.error().text(), "operation filter.sketch.chrome has no implementation");
}

TEST(GalleryEngine, PaddedRectanglePastTheLimitFailsAndChangesNothing) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(8, 8);
    // Each side fits a signed 32-bit integer, but the area, 4e18, is far beyond 32 bits. The layer
    // passed below is empty, so the failure comes from the rectangle alone.
    const OpContext huge{{0, 0, 2'000'000'000, 2'000'000'000}, {}, {1.f, 1.f, 1.f}};
    ApplyOpResult result = apply_op("filter.texture.texturizer", {}, nullptr, {}, huge);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text(), "the area is too large to process");
    // A margin that leaves the 32-bit range: Photocopy's detail taken unresolved.
    std::optional<GalleryPlan> plan = plan_gallery_op("filter.sketch.photocopy", tiles, nullptr,
                                                      {{"detail", 2e9f}}, kContext);
    // Planning itself succeeds and only reports the margin. It is unsigned, so it can hold values
    // past 2,147,483,647, and it must come out larger than the detail passed in.
    ASSERT_TRUE(plan);
    EXPECT_GT(plan->margin, 2'000'000'000u);
}

}  // namespace
}  // namespace orvane
