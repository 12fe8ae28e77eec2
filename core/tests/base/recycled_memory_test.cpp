#include "base/recycled_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace orvane {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepsBlocks = false;
#else
constexpr bool kKeepsBlocks = true;
#endif

TEST(RecycledMemory, ALargeBlockComesBackForTheNextRequestOfItsSizeOnly) {
    drop_recycled_blocks();
    const size_t bytes = kRecycledBlockMinBytes * 3;
    void* first = acquire_block(bytes);
    release_block(first, bytes);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? bytes : 0);
    void* other_size = acquire_block(bytes + 16);
    if (kKeepsBlocks) {
        EXPECT_NE(other_size, first);
    }
    void* again = acquire_block(bytes);
    if (kKeepsBlocks) {
        EXPECT_EQ(again, first);
    }
    EXPECT_EQ(recycled_bytes_held(), 0u);
    release_block(again, bytes);
    release_block(other_size, bytes + 16);
    drop_recycled_blocks();
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

TEST(RecycledMemory, SmallBlocksAreNeverKept) {
    drop_recycled_blocks();
    void* p = acquire_block(kRecycledBlockMinBytes - 1);
    release_block(p, kRecycledBlockMinBytes - 1);
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

TEST(RecycledMemory, ValueInitialisedStorageIsZeroEvenInADirtyRecycledBlock) {
    drop_recycled_blocks();
    const size_t n = kRecycledBlockMinBytes;  // floats: four times the threshold in bytes
    {
        std::vector<float, RecyclingAllocator<float>> dirty(n);
        std::memset(dirty.data(), 0xAB, n * sizeof(float));
    }
    std::vector<float, RecyclingAllocator<float>> fresh(n);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(fresh[i], 0.f) << i;
    drop_recycled_blocks();
}

// A render asks for planes of several large sizes in turn: each finds its own size again,
// and tiles stay cached beside them.
TEST(RecycledMemory, LargeBuffersOfSeveralSizesAreKeptTogether) {
    drop_recycled_blocks();
    // Buffers of 4 MB and more count as large.
    const size_t band = (size_t(4) << 20) + 4096, plane = size_t(8) << 20, wide = size_t(24) << 20;
    const size_t tile = kRecycledBlockMinBytes * 16;
    void* t = acquire_block(tile);
    void* b = acquire_block(band);
    void* p = acquire_block(plane);
    void* w = acquire_block(wide);
    std::memset(p, 0x5C, plane);  // the block is whole and writable
    release_block(t, tile);
    release_block(b, band);
    release_block(p, plane);
    release_block(w, wide);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? tile + band + plane + wide : 0);
    void* plane_again = acquire_block(plane);
    void* band_again = acquire_block(band);
    void* other = acquire_block(size_t(12) << 20);  // a miss that fits leaves the cache alone
    if (kKeepsBlocks) {
        EXPECT_EQ(plane_again, p);
        EXPECT_EQ(band_again, b);
        EXPECT_NE(other, w);
    }
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? tile + wide : 0);
    void* wide_again = acquire_block(wide);
    if (kKeepsBlocks) {
        EXPECT_EQ(wide_again, w);
    }
    release_block(wide_again, wide);
    release_block(other, size_t(12) << 20);
    release_block(band_again, band);
    release_block(plane_again, plane);
    drop_recycled_blocks();
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

// A job done with buffers of one size gives those back alone: cached tiles and large
// buffers of other sizes stay for their next request.
TEST(RecycledMemory, DroppingOneSizeFreesItsBlocksAndLeavesTheOthers) {
    drop_recycled_blocks();
    const size_t tile = kRecycledBlockMinBytes * 16, band = kRecycledBlockMinBytes * 9;
    const size_t large = (size_t(4) << 20) + 4096, other_large = size_t(8) << 20;
    for (const size_t dropped : {band, large}) {
        SCOPED_TRACE(dropped);
        std::vector<std::pair<void*, size_t>> blocks;
        for (const size_t bytes : {tile, band, band, large, large, other_large})
            blocks.emplace_back(acquire_block(bytes), bytes);
        for (const auto& [p, bytes] : blocks) release_block(p, bytes);
        const size_t before = recycled_bytes_held();
        EXPECT_EQ(before, kKeepsBlocks ? tile + 2 * band + 2 * large + other_large : 0);
        drop_recycled_blocks_of_size(dropped);
        EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? before - 2 * dropped : 0);
        drop_recycled_blocks_of_size(dropped);  // nothing of that size is left
        EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? before - 2 * dropped : 0);
        // The other sizes still come back from the cache.
        void* tile_again = acquire_block(tile);
        void* other_again = acquire_block(other_large);
        if (kKeepsBlocks) {
            EXPECT_EQ(tile_again, blocks[0].first);
            EXPECT_EQ(other_again, blocks[5].first);
        }
        release_block(tile_again, tile);
        release_block(other_again, other_large);
        drop_recycled_blocks();
    }
}

// The cache never passes its limit: a buffer handed back, or a new size asked for, frees the
// oldest cached large buffers first, and the newest stay. (The blocks are mapped and never
// touched, so they cost no memory.)
TEST(RecycledMemory, TheOldestLargeBuffersMakeRoomWithinTheLimit) {
    drop_recycled_blocks();
    const size_t third = kRecycledCacheLimitBytes / 3 + 4096;  // two fit the limit, three do not
    const size_t a_bytes = third, b_bytes = third + 4096, c_bytes = third + 8192, d_bytes = third + 12288;
    void* a = acquire_block(a_bytes);
    void* b = acquire_block(b_bytes);
    void* c = acquire_block(c_bytes);
    release_block(a, a_bytes);
    release_block(b, b_bytes);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? a_bytes + b_bytes : 0);
    release_block(c, c_bytes);  // a, the oldest, makes room
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? b_bytes + c_bytes : 0);
    void* d = acquire_block(d_bytes);  // a miss: b, now the oldest, makes room
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? c_bytes : 0);
    void* c_again = acquire_block(c_bytes);
    if (kKeepsBlocks) {
        EXPECT_EQ(c_again, c);
    }
    EXPECT_EQ(recycled_bytes_held(), 0u);
    release_block(c_again, c_bytes);
    release_block(d, d_bytes);
    EXPECT_LE(recycled_bytes_held(), kRecycledCacheLimitBytes);
    drop_recycled_blocks();
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

}  // namespace
}  // namespace orvane
