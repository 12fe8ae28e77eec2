// The colour-region selection: the match test, the connected fill and the ring.
#include <gtest/gtest.h>

#include "selection/color_region.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// A 10 × 6 layer: black everywhere, a white block (2 … 4, 1 … 3) and a white pixel at
// (5, 4) touching the block only at its corner.
TileMap board() {
    TileMap m;
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) m.write_pixel(x, y, Rgba{0, 0, 0, 1});
    for (int32_t y = 1; y <= 3; ++y)
        for (int32_t x = 2; x <= 4; ++x) m.write_pixel(x, y, Rgba{1, 1, 1, 1});
    m.write_pixel(5, 4, Rgba{1, 1, 1, 1});
    return m;
}

const Rect kBounds{0, 0, 10, 6};

TEST(ColorRegion, SeedOutsideTheBoundsGivesNothing) {
    const TileMap m = board();
    EXPECT_TRUE(color_region_mask_layer(m, kBounds, 10, 0, 1.f, false).empty());
    PixelSampler s = [&](int32_t x, int32_t y) { return m.read_pixel(x, y); };
    EXPECT_TRUE(color_region_mask_antialiased(s, kBounds, -1, 0, 1.f, false).empty());
}

TEST(ColorRegion, ContiguousSkipsDiagonalNeighboursWholeImageDoesNot) {
    const TileMap m = board();
    const MaskTiles fill = color_region_mask_layer(m, kBounds, 3, 2, 0.f, true);
    EXPECT_EQ(mask_value_at(fill, 4, 3), 1.f);
    EXPECT_EQ(mask_value_at(fill, 5, 4), 0.f);
    EXPECT_EQ(mask_value_at(fill, 1, 2), 0.f);
    const MaskTiles all = color_region_mask_layer(m, kBounds, 3, 2, 0.f, false);
    EXPECT_EQ(mask_value_at(all, 5, 4), 1.f);
    // Tolerance 1 takes the whole bounds, and nothing outside them.
    const MaskTiles every = color_region_mask_layer(m, kBounds, 0, 0, 1.f, true);
    EXPECT_EQ(mask_value_at(every, 9, 5), 1.f);
    EXPECT_EQ(mask_value_at(every, 10, 5), 0.f);
}

TEST(ColorRegion, AlphaCountsAndAbsentTilesAreTransparent) {
    TileMap m;
    m.write_pixel(0, 0, Rgba{0, 0, 0, 1});
    const MaskTiles near = color_region_mask_layer(m, Rect{0, 0, 3, 1}, 0, 0, 0.99f, true);
    EXPECT_EQ(mask_value_at(near, 1, 0), 0.f);
    const MaskTiles full = color_region_mask_layer(m, Rect{0, 0, 3, 1}, 0, 0, 1.f, true);
    EXPECT_EQ(mask_value_at(full, 2, 0), 1.f);
}

TEST(ColorRegion, RingOfTheAntialiasedVariant) {
    TileMap m;
    for (int32_t x = 0; x < 6; ++x) m.write_pixel(x, 0, Rgba{0.5f, 0.5f, 0.5f, 1});
    m.write_pixel(3, 0, Rgba{0.5f + 1.f / 255.f, 0.5f, 0.5f, 1});
    m.write_pixel(4, 0, Rgba{0.9f, 0.5f, 0.5f, 1});
    PixelSampler s = [&](int32_t x, int32_t y) { return m.read_pixel(x, y); };
    const MaskTiles ring = color_region_mask_antialiased(s, Rect{0, 0, 6, 1}, 0, 0, 0.f, true);
    EXPECT_EQ(mask_value_at(ring, 2, 0), 1.f);
    EXPECT_NEAR(mask_value_at(ring, 3, 0), 0.5f, 1e-5f);  // 1/255 with a band of 2/255
    EXPECT_EQ(mask_value_at(ring, 4, 0), 0.f);           // not next to the hard region
    const Rgba grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(color_region_mask_antialiased_view(s, Rect{0, 0, 6, 1}, 0, 0, grey, 0.f, true).tile_count() == 1);
    EXPECT_EQ(mask_value_at(color_region_mask_view(s, Rect{0, 0, 6, 1}, 0, 0, Rgba{0.9f, 0.5f, 0.5f, 1}, 0.f, false), 4, 0),
              1.f);
}

}  // namespace
}  // namespace orvane
