#include "pixels/tile_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_pixels;

TileMap blob() {
    TileMap m;
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x)
            m.write_pixel(x, y, Rgba{float(x + 6) / 12.f, float(y - 250) / 12.f, 0.5f, 0.6f + float((x + y) & 3) * 0.1f});
    return m;
}

TEST(TileMapRotated, EmptySourceGivesEmptyMap) {
    TileMap transparent;
    transparent.tile_mut(0, 0);
    EXPECT_TRUE(transparent.rotated(0, 0, 0.5f, 2.f, 30.f, 3, 4, false).empty());
    EXPECT_TRUE(TileMap{}.rotated(0, 0, 1, 1, 0, 0, 0, true).empty());
}

TEST(TileMapRotated, IdentityReproducesVisiblePixelsAndDropsFaintOnes) {
    TileMap src = blob();
    src.write_pixel(-6, 250, Rgba{1, 0, 0, 2.f / 255.f});
    const TileMap out = src.rotated(0, 256, 1, 1, 0, 0, 0, false);
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x) {
            if (x == -6 && y == 250) continue;
            const Rgba a = src.read_pixel(x, y), b = out.read_pixel(x, y);
            EXPECT_NEAR(b.r, a.r, 1e-5f);
            EXPECT_NEAR(b.g, a.g, 1e-5f);
            EXPECT_NEAR(b.a, a.a, 1e-5f);
        }
    EXPECT_EQ(out.read_pixel(-6, 250), Rgba{});
    EXPECT_EQ(out.read_pixel(-7, 255), Rgba{});
}

TEST(TileMapRotated, FractionalOffsetResamples) {
    const TileMap src = map_of({{10, 10, Rgba{1, 1, 1, 1}}});
    const TileMap out = src.rotated(0, 0, 1, 1, 0, 0.5f, 0, false);
    // Half a pixel right: the pixel splits between columns 10 and 11 (the cubic has
    // equal weights at ±0.5).
    EXPECT_NEAR(out.read_pixel(10, 10).a, out.read_pixel(11, 10).a, 1e-6f);
    EXPECT_GT(out.read_pixel(10, 10).a, 0.4f);
    EXPECT_LT(out.read_pixel(10, 10).a, 0.7f);
}

TEST(TileMapRotated, QuarterTurnIsClockwiseOnScreen) {
    const Rgba red{1, 0, 0, 1};
    const TileMap src = map_of({{110, 100, red}});  // ten pixels right of the centre
    const TileMap out = src.rotated(100.f, 100.f, 1, 1, 90.f, 0, 0, false);
    // The pixel centre (110.5, 100.5) turns to (99.5, 110.5): pixel (99, 110).
    const Rgba p = out.read_pixel(99, 110);
    EXPECT_NEAR(p.a, 1.f, 1e-3f);
    EXPECT_NEAR(p.r, 1.f, 1e-3f);
    EXPECT_LT(out.read_pixel(110, 100).a, 1e-3f);
}

TEST(TileMapRotated, ScaleAndAngleRunAsTwoPasses) {
    TileMap src = blob();  // alphas 0.6 … 0.9 are off the 8-bit grid: no rounding between passes
    const TileMap two = src.rotated(0.f, 256.f, 0.5f, 0.5f, 30.f, 2.f, -1.f, false);
    const TileMap halved = src.rotated(0.f, 256.f, 0.5f, 0.5f, 0.f, 0.f, 0.f, false);
    EXPECT_TRUE(same_pixels(two, halved.rotated(0.f, 256.f, 1.f, 1.f, 30.f, 2.f, -1.f, false)));
}

TEST(TileMapRotated, NearestCopiesSourcePixels) {
    TileMap src = map_of({{3, 4, Rgba{0.2f, 0.4f, 0.6f, 0.8f}}, {4, 4, Rgba{1, 1, 1, 0}}});
    src.write_pixel(5, 4, Rgba{0.1f, 0.1f, 0.1f, 1.f / 255.f});
    const TileMap out = src.rotated(0, 0, 1, 1, 0, 2.f, -3.f, true);
    EXPECT_EQ(out.read_pixel(5, 1), (Rgba{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(out.read_pixel(6, 1), Rgba{});  // alpha 0 stays transparent
    EXPECT_EQ(out.read_pixel(7, 1), (Rgba{0.1f, 0.1f, 0.1f, 1.f / 255.f}));  // no 3/255 cut
}

MaskTiles square_selection(int32_t w, int32_t h) {
    MaskTiles m;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) m.write_value(x, y, 1.f);
    return m;
}

TEST(FeatherSelectionMask, RadiusZeroCopiesAndCanvasBoundsFadeTheEdge) {
    const MaskTiles sel = square_selection(60, 60);
    auto copy = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 0.f, false);
    ASSERT_TRUE(copy.ok());
    EXPECT_TRUE(copy->shares_all_tiles_with(sel));
    auto repeat = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 5.f, false);
    auto zero = feather_selection_mask(sel, Rect{0, 0, 60, 60}, 5.f, true);
    ASSERT_TRUE(repeat.ok() && zero.ok());
    EXPECT_NEAR(repeat->read_value(0, 30), 1.f, 1e-5f);
    EXPECT_NEAR(zero->read_value(0, 30), 0.5f, 0.06f);
    EXPECT_NEAR(zero->read_value(30, 30), 1.f, 1e-5f);
}

TEST(FeatherSelectionMask, OffGridRadiusUsesTheMaskFeather) {
    MaskTiles sel;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 40; ++x) sel.write_value(x, y, 1.f);
    auto grid = feather_selection_mask(sel, Rect{0, 0, 80, 80}, 5.f, false);
    auto off = feather_selection_mask(sel, Rect{0, 0, 80, 80}, 5.05f, false);
    ASSERT_TRUE(grid.ok() && off.ok());
    // Both put about half at the former edge and keep the far sides.
    for (const MaskTiles* m : {&*grid, &*off}) {
        EXPECT_NEAR(m->read_value(39, 40) + m->read_value(40, 40), 1.f, 0.05f);
        EXPECT_NEAR(m->read_value(2, 40), 1.f, 1e-4f);
        EXPECT_NEAR(m->read_value(78, 40), 0.f, 1e-4f);
        EXPECT_EQ(m->read_value(-1, 40), 0.f);  // only the bounds are written
    }
    EXPECT_NE(grid->read_value(42, 40), off->read_value(42, 40));
    // The Gaussian of sigma √(5.05² + 0.15) has a smooth tail where the kernel plan is 8-bit.
    EXPECT_GT(off->read_value(52, 40), 0.f);
}

TEST(FeatherSelectionMask, EdgeRepeatsAtTheRectangleBorder) {
    MaskTiles sel;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x) sel.write_value(x, y, 1.f);
    auto out = feather_selection_mask(sel, Rect{0, 0, 50, 50}, 4.f, false);
    ASSERT_TRUE(out.ok());
    EXPECT_NEAR(out->read_value(0, 0), 1.f, 1e-5f);
    EXPECT_NEAR(out->read_value(49, 25), 1.f, 1e-5f);
    EXPECT_EQ(out->read_value(-1, 0), 0.f);  // nothing beyond the rectangle
}

}  // namespace
}  // namespace orvane
