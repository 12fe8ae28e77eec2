// Tiles taken for writing band by band: the rows taken hold the old tile's pixels (or zeros)
// at once, the rest after fill_all, and every other holder keeps its bytes, also when it
// takes the map's tile between two writes or the map drops it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/lazy_tile_fills.h"
#include "pixels/tile_row_bands.h"

namespace orvane {
namespace {

ColorTileRef numbered_tile(float base) {
    ColorTileRef t = make_zero_tile<kColorTileFloats>();
    for (size_t i = 0; i < kColorTileFloats; ++i) t->floats()[i] = base + float(i % 100003);
    return t;
}

// Blocks of a tile's size left full of NaN bytes in the recycler, so that a band never filled
// reads as NaN rather than as whatever zeros or pixels a fresh block happens to hold.
void leave_poisoned_tile_blocks() {
    std::vector<std::shared_ptr<ColorTile>> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(std::allocate_shared<ColorTile>(UnsetRecyclingAllocator<ColorTile>()));
        std::memset(blocks.back()->floats(), 0xFF, sizeof(float) * kColorTileFloats);
    }
}

const float* row_of(const float* tile, int32_t y) { return tile + size_t(y) * kTileSize * 4; }

bool same_rows(const float* a, const float* b, int32_t y0, int32_t y1) {
    return std::memcmp(row_of(a, y0), row_of(b, y0), size_t(y1 - y0) * kTileSize * 4 * sizeof(float)) == 0;
}

bool zero_rows(const float* t, int32_t y0, int32_t y1) {
    for (size_t i = size_t(y0) * kTileSize * 4; i < size_t(y1) * kTileSize * 4; ++i)
        if (std::memcmp(&t[i], "\0\0\0\0", 4) != 0) return false;
    return true;
}

void paint_rows(float* t, int32_t y0, int32_t y1, float v) {
    std::fill(t + size_t(y0) * kTileSize * 4, t + size_t(y1) * kTileSize * 4, v);
}

TEST(LazyTileFills, ASharedTileGetsItsRowsBandByBandAndTheRestAtTheEnd) {
    for (const size_t workers : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(workers ? "one worker" : "the whole pool");
        std::optional<ScopedPoolSize> pool;
        if (workers) pool.emplace(workers);
        leave_poisoned_tile_blocks();
        const ColorTileRef original = numbered_tile(1.f);
        const ColorTileRef pristine = copy_tile(*original);
        TileMap map;
        map.put_tile(0, 0, original);
        map.put_tile(1, 0, nullptr);
        LazyTileFills fills;
        // Rows 20–40 reach bands 1 and 2; rows 40–47 of band 2 are filled too.
        float* t = fills.take_rows(map, 0, 0, 20, 40);
        ASSERT_NE(t, original->floats());
        EXPECT_EQ(map.tile(0, 0), t);
        EXPECT_TRUE(fills.pending());
        EXPECT_TRUE(same_rows(t, pristine->floats(), 16, 48));
        paint_rows(t, 20, 40, -3.f);
        // A later write in the same tile fills only the bands it reaches first.
        EXPECT_EQ(fills.take_rows(map, 0, 0, 200, 210), t);
        EXPECT_TRUE(same_rows(t, pristine->floats(), 192, 208 + 16));
        paint_rows(t, 200, 210, -4.f);
        // An absent tile: zeros where written, then everywhere.
        float* fresh = fills.take_rows(map, 1, 0, 0, 3);
        EXPECT_TRUE(zero_rows(fresh, 0, 16));
        fills.fill_all();
        EXPECT_FALSE(fills.pending());
        EXPECT_TRUE(zero_rows(fresh, 0, kTileSize));
        EXPECT_TRUE(same_rows(t, pristine->floats(), 0, 20));
        EXPECT_TRUE(same_rows(t, pristine->floats(), 40, 200));
        EXPECT_TRUE(same_rows(t, pristine->floats(), 210, kTileSize));
        EXPECT_EQ(t[size_t(30) * kTileSize * 4], -3.f);
        EXPECT_EQ(t[size_t(209) * kTileSize * 4 + 7], -4.f);
        // The other holder never changed.
        EXPECT_TRUE(same_rows(original->floats(), pristine->floats(), 0, kTileSize));
        // Once whole, the map's own tile is written where it is.
        EXPECT_EQ(fills.take_rows(map, 0, 0, 100, 101), t);
        EXPECT_FALSE(fills.pending());
    }
}

TEST(LazyTileFills, ATileTheMapAloneHoldsIsWrittenInPlace) {
    TileMap map;
    map.put_tile(0, 0, numbered_tile(5.f));
    const float* own = map.tile(0, 0);
    LazyTileFills fills;
    EXPECT_EQ(fills.take_rows(map, 0, 0, 0, 256), own);
    EXPECT_FALSE(fills.pending());
    // Every band at once leaves nothing to fill either.
    const TileMap holder = map;
    float* all = fills.take_rows(map, 0, 0, 0, 256);
    EXPECT_NE(all, own);
    EXPECT_FALSE(fills.pending());
    EXPECT_TRUE(same_rows(all, own, 0, kTileSize));
}

// Whoever takes the map's tile between two writes, or after the last, sees it whole, and a
// later write never reaches what they hold.
TEST(LazyTileFills, AHolderTakingTheTileMidwaySeesItWholeAndKeepsIt) {
    struct Case {
        const char* name;
        int how;  // 0: a copy of the map, 1: the map's tile replaced, 2: the fills dropped, 3: the fills copied
    };
    const Case cases[] = {{"a copy of the map", 0}, {"the tile replaced", 1}, {"the fills dropped", 2},
                          {"the fills copied", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave_poisoned_tile_blocks();
        const ColorTileRef original = numbered_tile(2.f);
        TileMap map;
        map.put_tile(0, 0, original);
        std::optional<LazyTileFills> fills(std::in_place);
        float* t = fills->take_rows(map, 0, 0, 64, 70);
        paint_rows(t, 64, 70, -1.f);
        ColorTileRef held;
        std::optional<LazyTileFills> copied;
        if (c.how == 0) {
            held = map.shared_tile(0, 0);
            const TileMap copy = map;
            float* again = fills->take_rows(map, 0, 0, 130, 131);
            EXPECT_NE(again, t);  // the copy keeps the taken block
            paint_rows(again, 130, 131, -2.f);
            fills->fill_all();
            EXPECT_TRUE(same_rows(again, original->floats(), 0, 64));
            EXPECT_EQ(again[size_t(66) * kTileSize * 4], -1.f);
        } else if (c.how == 1) {
            held = map.shared_tile(0, 0);
            map.put_tile(0, 0, numbered_tile(9.f));
            const float* replaced = map.tile(0, 0);
            EXPECT_EQ(fills->take_rows(map, 0, 0, 0, 1), replaced);
        } else if (c.how == 2) {
            held = map.shared_tile(0, 0);
            fills.reset();
        } else {
            held = map.shared_tile(0, 0);
            copied.emplace(*fills);
            EXPECT_FALSE(copied->pending());
        }
        // What the holder has: the old tile with the first write's rows.
        ASSERT_TRUE(held);
        const float* h = held->floats();
        EXPECT_TRUE(same_rows(h, original->floats(), 0, 64));
        EXPECT_TRUE(same_rows(h, original->floats(), 70, kTileSize));
        EXPECT_EQ(h[size_t(69) * kTileSize * 4 + 3], -1.f);
        if (fills) fills->fill_all();
        EXPECT_TRUE(same_rows(h, original->floats(), 70, kTileSize));
    }
}

}  // namespace
}  // namespace orvane
