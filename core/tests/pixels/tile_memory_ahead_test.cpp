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

// A writer taking the tiles while they are mapped, from the last one back (those the
// threads have not reached yet, those they are mapping and those they have mapped): a tile
// for every index, no two alike, and no tile's memory mapped twice.
TEST(TileMemoryAhead, HandsEachTileToTheWriterOnceWhateverTheMappingHasReached) {
    if (recycled_bytes_limit() == 0) GTEST_SKIP() << "this build keeps no blocks";
    drop_recycled_blocks();
    const size_t count = 64;
    std::vector<ColorTileRef> taken;
    {
        TileMemoryAhead ahead(8 * kTileSize, 8 * kTileSize);
        for (size_t i = count; i-- > 0;) taken.push_back(ahead.take(i));
        taken.push_back(ahead.take(count));  // past the grid: a tile of its own
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_TRUE(taken[i]);
        for (size_t j = 0; j < i; ++j) ASSERT_NE(taken[i]->floats(), taken[j]->floats());
    }
    // The tiles taken before their mapping were left unmapped, not put in the cache.
    EXPECT_EQ(recycled_bytes_held(), 0u);
    taken.clear();
    drop_recycled_blocks();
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
