#include "base/recycled_memory.h"

#include <gtest/gtest.h>

#include <cstring>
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

// A job whose large buffers change size must not hold the old size beside the new one;
// tiles and other small blocks stay cached through it, and a buffer of a size still cached
// comes back as before.
TEST(RecycledMemory, ALargeBufferOfANewSizeHandsBackCachedLargeBuffersOfOtherSizes) {
    drop_recycled_blocks();
    // Buffers of 4 MB and more count as large.
    const size_t band = (size_t(4) << 20) + 4096, last_band = size_t(8) << 20;
    const size_t tile = kRecycledBlockMinBytes * 16;
    void* t = acquire_block(tile);
    void* b = acquire_block(band);
    release_block(t, tile);
    release_block(b, band);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? tile + band : 0);
    void* same = acquire_block(band);  // a hit leaves the rest alone
    if (kKeepsBlocks) {
        EXPECT_EQ(same, b);
    }
    release_block(same, band);
    void* other = acquire_block(last_band);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? tile : 0);
    std::memset(other, 0x5C, last_band);  // the block is whole and writable
    release_block(other, last_band);
    EXPECT_EQ(recycled_bytes_held(), kKeepsBlocks ? tile + last_band : 0);
    drop_recycled_blocks();
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

}  // namespace
}  // namespace orvane
