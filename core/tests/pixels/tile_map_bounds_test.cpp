#include "pixels/tile_map_bounds.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TileMapBounds, UnionOfTheStoredTileSquares) {
    TileMap m;
    EXPECT_FALSE(tile_map_bounds(m));
    m.tile_mut(0, 0);  // keys count, not pixels
    EXPECT_EQ(tile_map_bounds(m), (Rect{0, 0, 256, 256}));
    m.write_pixel(-1, 600, Rgba{1, 1, 1, 1});
    EXPECT_EQ(tile_map_bounds(m), (Rect{-256, 0, 512, 768}));
    MaskTiles mask;
    EXPECT_FALSE(tile_map_bounds(mask));
    mask.write_value(-600, -1, 1.f);
    EXPECT_EQ(tile_map_bounds(mask), (Rect{-768, -256, 256, 256}));
    // Keys at the ends of the range are cut at the 32-bit pixel range.
    MaskTiles far;
    far.tile_mut(8388607, 0);
    far.tile_mut(-8388608, 0);
    const auto b = tile_map_bounds(far);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, -2147483647 - 1);
    EXPECT_EQ(b->width, 2147483647);
}

}  // namespace
}  // namespace orvane
