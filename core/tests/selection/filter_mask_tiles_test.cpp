// Filter masks as RGBA tiles and back.
#include <gtest/gtest.h>

#include "selection/filter_mask_tiles.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

TEST(FilterMaskTiles, EmptyAndZeroTiles) {
    EXPECT_TRUE(mask_to_rgba_tiles(MaskTiles{}).empty());
    EXPECT_TRUE(rgba_tiles_to_mask(TileMap{}).empty());
    MaskTiles zeros;
    // Asking for a writable tile creates it filled with zeros, so the mask has a tile but no
    // selected pixel.
    zeros.tile_mut(1, 2);
    const TileMap black = mask_to_rgba_tiles(zeros);
    ASSERT_EQ(black.tile_count(), 1u);
    // Pixel (300, 600) lies in tile (1, 2). A mask value of 0 becomes opaque black, not
    // transparency.
    EXPECT_EQ(black.read_pixel(300, 600), (Rgba{0, 0, 0, 1}));
    // On the way back a tile whose values are all 0 is dropped, so the round trip does not keep
    // empty tiles.
    EXPECT_TRUE(rgba_tiles_to_mask(black).empty());
}

TEST(FilterMaskTiles, GreyRuleAndRoundTrip) {
    MaskTiles m;
    m.write_value(3, 4, 0.3f);
    m.write_value(-2, 9, 1.f);
    const MaskTiles back = rgba_tiles_to_mask(mask_to_rgba_tiles(m));
    EXPECT_NEAR(mask_value_at(back, 3, 4), 0.3f, 1e-6f);
    EXPECT_NEAR(mask_value_at(back, -2, 9), 1.f, 1e-6f);
    TileMap painted;
    painted.write_pixel(0, 0, Rgba{1, 0, 0, 1});
    painted.write_pixel(1, 0, Rgba{1, 1, 1, 0.5f});
    painted.write_pixel(2, 0, Rgba{1, 1, 1, 0});
    painted.write_pixel(700, 0, Rgba{1, 1, 1, 1});  // beyond the old tiles: a new mask tile
    const MaskTiles got = rgba_tiles_to_mask(painted);
    // The value is the pixel's luma times its alpha: pure red weighs 0.299, white at half alpha
    // gives 0.5, and white at alpha 0 gives nothing.
    EXPECT_NEAR(mask_value_at(got, 0, 0), 0.299f, 1e-6f);
    EXPECT_NEAR(mask_value_at(got, 1, 0), 0.5f, 1e-6f);
    EXPECT_EQ(mask_value_at(got, 2, 0), 0.f);
    EXPECT_NEAR(mask_value_at(got, 700, 0), 1.f, 1e-6f);
}

}  // namespace
}  // namespace orvane
