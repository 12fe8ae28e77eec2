/*
 * Blurs small tile maps and a filled selection mask and reads back single pixels. A lone opaque or
 * half-opaque pixel serves as input, so the output shows the kernel itself: its centre weight, its
 * reach and the first pixel it misses.
 */
#include "pixels/blur/tile_blur_passes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;

TEST(TileMapBlurred, NoneWithoutKernelOrTiles) {
    const TileMap m = map_of({{0, 0, Rgba{1, 1, 1, 1}}});
    // No blur is reported as an empty result, so a caller must test it before reading pixels.
    EXPECT_FALSE(m.blurred(2.05f));
    EXPECT_FALSE(m.blurred(0.f));
    EXPECT_FALSE(TileMap{}.blurred(1.f));
}

TEST(TileMapBlurred, TableKernelSpreadsAcrossTileBordersOnTheEightBitGrid) {
    const auto out = map_of({{0, 0, Rgba{1, 1, 1, 1}}}).blurred(1.f);
    ASSERT_TRUE(out);
    // 96/256 · 255 = 95.625 rounds to level 96; the column pass then gives 96 · 0.375 = 36.
    const float row = std::round(96.f / 256.f * 255.f) / 255.f;  // rows first, rounded
    EXPECT_FLOAT_EQ(out->read_pixel(0, 0).a, std::round(row * (96.f / 256.f) * 255.f) / 255.f);
    EXPECT_GT(out->read_pixel(-1, -1).a, 0.f);  // the blur reaches tile (-1, -1)
    EXPECT_TRUE(out->has_tile(-1, -1));
    EXPECT_FLOAT_EQ(out->read_pixel(-1, -1).r, 1.f);  // white stays white once divided by alpha
    EXPECT_EQ(out->read_pixel(-4, 0).a, 0.f);
}

TEST(TileMapBlurred, BoxPlanReadsFarEnoughForItsReach) {
    // Radius 3.0: boxes 3, 5, 5, 5, 5 reach 1 + 2·4 = 9 pixels; the margin is 10.
    const auto out = map_of({{0, 0, Rgba{1, 1, 1, 0.5001f}}}).blurred(3.f);
    // Alpha 0.5001 lies off the byte grid. The outermost row weight is 1/(3·5⁴) = 1/1875, under a
    // tenth of a level, so rounding to bytes would lose it.
    ASSERT_TRUE(out);
    EXPECT_GT(out->read_pixel(-9, 0).a, 0.f);
    EXPECT_EQ(out->read_pixel(-10, 0).a, 0.f);
}

TEST(FeatherSelectionMaskRepeatEdges, EdgeRepeatsAtTheRectangleBorder) {
    MaskTiles sel;
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x) sel.write_value(x, y, 1.f);
    // Zeros read from outside would pull the corner well below 1.
    auto out = feather_selection_mask_repeat_edges(sel, Rect{0, 0, 50, 50}, 4.f);
    ASSERT_TRUE(out.ok());
    EXPECT_NEAR(out->read_value(0, 0), 1.f, 1e-5f);
    EXPECT_NEAR(out->read_value(49, 25), 1.f, 1e-5f);
    EXPECT_EQ(out->read_value(-1, 0), 0.f);  // nothing beyond the rectangle
}

}  // namespace
}  // namespace orvane
