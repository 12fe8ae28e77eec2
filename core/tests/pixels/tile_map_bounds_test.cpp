/*
 * Checks the pixel rectangle around the stored tiles of colour and mask maps, and its variant
 * clipped to a limit and then padded; maps without tiles have no bounds.
 */
#include "pixels/tile_map_bounds.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TileMapBounds, UnionOfTheStoredTileSquares) {
    TileMap m;
    EXPECT_FALSE(tile_map_bounds(m));
    m.tile_mut(0, 0);  // keys count, not pixels
    EXPECT_EQ(tile_map_bounds(m), (Rect{0, 0, 256, 256}));
    // This pixel lies in tile (-1, 2), which covers x from -256 to 0 and y from 512 to 768.
    m.write_pixel(-1, 600, Rgba{1, 1, 1, 1});
    EXPECT_EQ(tile_map_bounds(m), (Rect{-256, 0, 512, 768}));
    MaskTiles mask;
    EXPECT_FALSE(tile_map_bounds(mask));
    mask.write_value(-600, -1, 1.f);
    EXPECT_EQ(tile_map_bounds(mask), (Rect{-768, -256, 256, 256}));
    // Keys at the ends of the range are cut at the 32-bit pixel range.
    MaskTiles far;
    // The right edge, 8388608 × 256 = 2^31, is one past the largest int32_t, and the full width of
    // 2^32 fits no better.
    far.tile_mut(8388607, 0);
    far.tile_mut(-8388608, 0);
    const auto b = tile_map_bounds(far);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, -2147483647 - 1);
    EXPECT_EQ(b->width, 2147483647);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(TileMapBoundsClipped, ContentInsideTheLimitElseTheLimitGrownByThePad) {
    const Rect canvas{0, 0, 300, 200};
    TileMap none;
    EXPECT_EQ(tile_map_bounds_clipped(none, canvas, 3), (Rect{-3, -3, 306, 206}));
    TileMap outside;
    outside.write_pixel(5000, 5000, Rgba{1, 1, 1, 1});
    EXPECT_EQ(tile_map_bounds_clipped(outside, canvas, 3), (Rect{-3, -3, 306, 206}));
    TileMap inside;
    inside.write_pixel(10, 10, Rgba{1, 1, 1, 1});
    EXPECT_EQ(tile_map_bounds_clipped(inside, canvas, 0), (Rect{0, 0, 256, 200}));
    // The pad is added after clipping, so the result may reach outside the canvas: 256 + 2 × 5 =
    // 266.
    EXPECT_EQ(tile_map_bounds_clipped(inside, canvas, 5), (Rect{-5, -5, 266, 210}));
}

}  // namespace
}  // namespace orvane
