#include "base/freed_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <atomic>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "base/recycled_memory.h"

namespace orvane {
namespace {

// The process's resident bytes, from /proc/self/statm.
size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

// Tile-sized blocks released to the recycler stay resident until they are given back,
// also behind a live block of the heap that keeps the allocator from shrinking it.
TEST(FreedMemory, RecycledTileBlocksLeaveTheProcessWhenGivenBack) {
    give_back_freed_memory();
    constexpr size_t kBlocks = 3200;  // 200 MB of 64 KB tiles
    std::vector<void*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(acquire_block(kRecycledBlockMinBytes));
        std::memset(blocks.back(), 0x5A, kRecycledBlockMinBytes);
    }
    void* pin = std::malloc(64);  // after the blocks in the heap
    for (void* b : blocks) release_block(b, kRecycledBlockMinBytes);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(recycled_bytes_held(), kBlocks * kRecycledBlockMinBytes);
#endif
    [[maybe_unused]] const size_t held = resident_bytes();
    give_back_freed_memory();
    EXPECT_EQ(recycled_bytes_held(), 0u);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(resident_bytes() + kBlocks * kRecycledBlockMinBytes * 3 / 4, held);
#endif
    std::free(pin);
}

// The memory a thread frees after the last dialog closed is given back when that thread
// lets its hold go, not kept until another dialog closes; while any hold lives it stays.
TEST(FreedMemory, TheLastHoldToGoGivesTheFreedMemoryBack) {
    give_back_freed_memory();
    constexpr size_t kScratch = kRecycledBlockMinBytes * 4;
    std::optional<FreedMemoryHold> dialog(std::in_place);
    std::atomic<bool> closed{false};
    std::thread freeing([hold = FreedMemoryHold(), &closed]() mutable {
        while (!closed.load()) std::this_thread::yield();
        release_block(acquire_block(kScratch), kScratch);  // freed after the close
        hold.release();
    });
    release_block(acquire_block(kScratch), kScratch);
    dialog.reset();
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(recycled_bytes_held(), kScratch) << "a hold still lives: nothing is given back yet";
#endif
    closed = true;
    freeing.join();
    EXPECT_EQ(recycled_bytes_held(), 0u);
}

}  // namespace
}  // namespace orvane
