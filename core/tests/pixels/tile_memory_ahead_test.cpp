// Tiles mapped ahead are left in the recycled blocks' cache, where the tiles made next take
// them, and never more than the cache keeps.
#include <gtest/gtest.h>

#include <vector>

#include "base/recycled_memory.h"
#include "pixels/tile_memory_ahead.h"

namespace orvane {
namespace {

TEST(TileMemoryAhead, LeavesEveryTileOfThePictureForTheTilesMadeNext) {
    if (recycled_bytes_limit() == 0) GTEST_SKIP() << "this build keeps no blocks";
    drop_recycled_blocks();
    { TileMemoryAhead ahead(3 * kTileSize + 1, kTileSize); }  // a grid of 4 × 1
    const size_t held = recycled_bytes_held();
    EXPECT_GE(held, 4 * kColorTileFloats * sizeof(float));
    EXPECT_LT(held, 5 * kColorTileFloats * sizeof(float));
    std::vector<ColorTileRef> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(make_unset_tile<kColorTileFloats>());
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

TEST(TileMemoryAhead, MapsNoMoreThanTheCacheKeeps) {
    if (recycled_bytes_limit() == 0) GTEST_SKIP() << "this build keeps no blocks";
    drop_recycled_blocks();
    { TileMemoryAhead ahead(1 << 16, 1 << 16); }  // 65,536 tiles of a megabyte each
    EXPECT_GT(recycled_bytes_held(), 0u);
    EXPECT_LE(recycled_bytes_held(), recycled_bytes_limit());
    drop_recycled_blocks();
}

}  // namespace
}  // namespace orvane
