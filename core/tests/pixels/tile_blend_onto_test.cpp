/*
 * Checks how one tile map is blended onto another at a given opacity and mode. Opacity is first
 * turned into a factor q in steps of 1/255, and the resulting alpha moves from the base's to the
 * top's by q. The cases cover both ends of that range, the choice between two colour paths, and
 * the pruning of transparent tiles.
 */
#include <gtest/gtest.h>

#include "pixels/blend/blend_mode.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/tile_map.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;

TEST(TileMapBlendOnto, OpacityIsUsedInSteps) {
    struct Case {
        float opacity, q;
    };
    // Opacity is clamped to 0 to 1 and rounded to the nearest step, halves upwards: 0.3 × 255 =
    // 76.5 becomes 77, and 127.5 becomes 128.
    const Case cases[] = {{0.3f, 77.f / 255.f}, {-1.f, 0.f}, {2.f, 1.f}, {0.5f, 128.f / 255.f}};
    for (const auto& c : cases) {
        // A transparent base pixel takes the top's alpha scaled by q.
        const TileMap base = map_of({{5, 5, Rgba{0, 0, 0, 0}}, {6, 5, Rgba{0, 0, 0, 1}}});
        const TileMap top = map_of({{5, 5, Rgba{1, 1, 1, 1}}});
        const TileMap out = base.blend_onto(top, c.opacity, BlendMode::Normal);
        EXPECT_EQ(out.read_pixel(5, 5).a, 0.f + (1.f - 0.f) * c.q) << c.opacity;
    }
}

TEST(TileMapBlendOnto, ZeroOpacityGivesTheBaseAndFullOpacityTheTopAlpha) {
    const TileMap base = map_of({{-1, -1, Rgba{0.2f, 0.4f, 0.6f, 0.8f}}, {300, 0, Rgba{1, 0, 0, 1}}});
    const TileMap top = map_of({{-1, -1, Rgba{0.9f, 0.1f, 0.5f, 0.3f}}, {300, 0, Rgba{0, 1, 0, 1}}});
    for (BlendMode mode : {BlendMode::Normal, BlendMode::Multiply, BlendMode::ColorDodge, BlendMode::Difference}) {
        const TileMap none = base.blend_onto(top, 0.f, mode);
        EXPECT_EQ(none.read_pixel(-1, -1), base.read_pixel(-1, -1)) << int(mode);
        EXPECT_EQ(none.read_pixel(300, 0), base.read_pixel(300, 0)) << int(mode);
        const TileMap full = base.blend_onto(top, 1.f, mode);
        // Alpha is interpolated, not accumulated, so full opacity lowers the base's 0.8 to the
        // top's 0.3.
        EXPECT_EQ(full.read_pixel(-1, -1).a, 0.3f) << int(mode);
    }
    EXPECT_EQ(base.blend_onto(top, 1.f, BlendMode::Normal).read_pixel(300, 0), (Rgba{0, 1, 0, 1}));
}

TEST(TileMapBlendOnto, TriesTheSpecialFillPathWithScaledAlphaFirst) {
    const Rgba b{0.2f, 0.4f, 0.6f, 1.f};
    const Rgba t{0.6f, 0.2f, 0.8f, 0.6f};
    const float q = 153.f / 255.f;
    for (BlendMode mode : {BlendMode::ColorBurn, BlendMode::LinearDodge, BlendMode::Screen}) {
        Rgba want = b;
        // The special fill gets the top with its alpha already scaled by q; when it declines the
        // mode, the general blend gets the unscaled top and q separately.
        if (!blend_pixel_special_fill_exact(want, Rgba{t.r, t.g, t.b, t.a * q}, mode)) blend_pixel_over(want, t, mode, q);
        // Alpha follows the interpolation whichever path set the colour: 1 + (0.6 - 1) × 0.6 =
        // 0.76.
        want.a = b.a + (t.a - b.a) * q;
        const TileMap out = map_of({{0, 0, b}}).blend_onto(map_of({{0, 0, t}}), 0.6f, mode);
        EXPECT_EQ(out.read_pixel(0, 0), want) << int(mode);
    }
}

TEST(TileMapBlendOnto, TransparentPairsAreLeftAloneAndEmptyTilesPruned) {
    // The opaque pixel at (2, 1) keeps tile (0, 0) from being pruned, so the colour under zero
    // alpha at (1, 1) can still be read. Pixel (600, 600) is alone in tile (2, 2).
    const TileMap base = map_of({{1, 1, Rgba{0.3f, 0.4f, 0.5f, 0}}, {2, 1, Rgba{1, 1, 1, 1}}, {600, 600, Rgba{1, 1, 1, 0}}});
    TileMap top = map_of({{1, 1, Rgba{0.9f, 0.9f, 0.9f, 0}}});
    const TileMap out = base.blend_onto(top, 0.7f, BlendMode::Screen);
    EXPECT_EQ(out.read_pixel(1, 1), (Rgba{0.3f, 0.4f, 0.5f, 0}));
    EXPECT_FALSE(out.has_tile(2, 2));
    EXPECT_EQ(base.read_pixel(2, 1), (Rgba{1, 1, 1, 1}));  // inputs unchanged
}

}  // namespace
}  // namespace orvane
