#include "base/recycled_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#define ORVANE_MAPPED_BLOCKS 1
#endif
#include <unordered_map>
#include <vector>

namespace orvane {
namespace {

constexpr size_t kCacheLimitBytes = kRecycledCacheLimitBytes;

// Large buffers (a band or a plane of pixels, far beyond a tile) are kept apart from the
// tiles, in the order they came back, so that when room is needed the oldest go first.
struct LargeBlock {
    size_t bytes;
    void* block;
};

struct BlockCache {
    std::mutex lock;
    std::unordered_map<size_t, std::vector<void*>> free_by_size;  // below kLargeBlockBytes
    std::vector<LargeBlock> large;                                 // oldest first
    size_t held = 0;                                               // both kinds
};

BlockCache& cache() {
    // Never destroyed: blocks may come back from static objects torn down after it.
    static BlockCache* c = new BlockCache;
    return *c;
}

// Buffers of at least this size are mapped apart from the heap. The cache keeps them of
// several sizes at once (a render's planes of different sizes each find theirs again), but
// a buffer of a size it cannot serve first frees the oldest cached large buffers until the
// new one and the cache fit the limit together: a job whose buffers change size never
// holds more than the limit beside what it uses. Tiles and other small blocks are never
// freed that way.
constexpr size_t kLargeBlockBytes = size_t(4) << 20;

bool is_large(size_t bytes) { return bytes >= kLargeBlockBytes; }

#if defined(ORVANE_MAPPED_BLOCKS)
// Large buffers get pages of their own: freeing one gives its memory back to the system at
// once, where a block amid the heap would stay resident behind whatever came after it.
bool is_mapped(size_t bytes) { return is_large(bytes); }

// Blocks of tile size (at least kRecycledBlockMinBytes, under kLargeBlockBytes) are cut
// from arenas the kernel may back with 2 MB pages: a picture's hundreds of tiles then cost
// a page fault per 2 MB instead of per 4 KB, and their pages are zeroed and given back in
// large pieces. A block is page-aligned and a whole number of pages, so that one handed
// back to the system drops its pages alone (MADV_DONTNEED) and its addresses wait for the
// next block of its size; arenas are never unmapped, so the mapping is never split.
constexpr size_t kHugePageBytes = size_t(2) << 20;
constexpr size_t kArenaBytes = size_t(64) << 20;
constexpr size_t kPageBytes = 4096;

struct TileArenas {
    std::mutex lock;
    char* next = nullptr;
    char* end = nullptr;
    std::unordered_map<size_t, std::vector<void*>> emptied_by_size;  // pages given back
};

TileArenas& arenas() {
    static TileArenas* a = new TileArenas;  // never destroyed, as the cache
    return *a;
}

size_t arena_span(size_t bytes) { return (bytes + kPageBytes - 1) / kPageBytes * kPageBytes; }

void* arena_block(size_t bytes) {
    TileArenas& a = arenas();
    std::lock_guard<std::mutex> guard(a.lock);
    auto it = a.emptied_by_size.find(bytes);
    if (it != a.emptied_by_size.end() && !it->second.empty()) {
        void* p = it->second.back();
        it->second.pop_back();
        return p;
    }
    const size_t span = arena_span(bytes);
    if (size_t(a.end - a.next) < span) {
        void* m = mmap(nullptr, kArenaBytes + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        // Aligned to a huge page inside the mapping; the unaligned head and tail stay unused.
        const auto base = (reinterpret_cast<uintptr_t>(m) + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
        a.next = reinterpret_cast<char*>(base);
        a.end = a.next + kArenaBytes;
        madvise(a.next, kArenaBytes, MADV_HUGEPAGE);
    }
    void* p = a.next;
    a.next += span;
    return p;
}

void empty_arena_block(void* p, size_t bytes) noexcept {
    madvise(p, arena_span(bytes), MADV_DONTNEED);
    TileArenas& a = arenas();
    std::lock_guard<std::mutex> guard(a.lock);
    try {
        a.emptied_by_size[bytes].push_back(p);
    } catch (...) {
        // Forgotten: its addresses stay unused, its pages are already given back.
    }
}
#endif

void* fresh_block(size_t bytes) {
#if defined(ORVANE_MAPPED_BLOCKS)
    if (is_mapped(bytes)) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);
        return p;
    }
    if (bytes >= kRecycledBlockMinBytes) return arena_block(bytes);
#endif
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

void free_block(void* p, size_t bytes) noexcept {
#if defined(ORVANE_MAPPED_BLOCKS)
    if (is_mapped(bytes)) {
        munmap(p, bytes);
        return;
    }
    if (bytes >= kRecycledBlockMinBytes) {
        empty_arena_block(p, bytes);
        return;
    }
#endif
    std::free(p);
}

// Frees the oldest cached large buffers until `needed` more bytes fit the limit beside the
// cache (or no large buffer is left).
void hand_back_oldest_large_blocks(BlockCache& c, size_t needed) noexcept {
    size_t dropped = 0;
    while (dropped < c.large.size() && c.held + needed > kCacheLimitBytes) {
        const LargeBlock& old = c.large[dropped++];
        free_block(old.block, old.bytes);
        c.held -= old.bytes;
    }
    c.large.erase(c.large.begin(), c.large.begin() + std::ptrdiff_t(dropped));
}

// The most recently returned cached large buffer of `bytes`, taken out of the cache.
void* take_large_block(BlockCache& c, size_t bytes) noexcept {
    for (size_t i = c.large.size(); i-- > 0;) {
        if (c.large[i].bytes != bytes) continue;
        void* p = c.large[i].block;
        c.large.erase(c.large.begin() + std::ptrdiff_t(i));
        c.held -= bytes;
        return p;
    }
    return nullptr;
}

}  // namespace

void* acquire_block(size_t bytes) {
    if (bytes >= kRecycledBlockMinBytes) {
        BlockCache& c = cache();
        std::lock_guard<std::mutex> guard(c.lock);
        if (is_large(bytes)) {
            if (void* p = take_large_block(c, bytes)) return p;
            hand_back_oldest_large_blocks(c, bytes);
        } else {
            auto it = c.free_by_size.find(bytes);
            if (it != c.free_by_size.end() && !it->second.empty()) {
                void* p = it->second.back();
                it->second.pop_back();
                c.held -= bytes;
                return p;
            }
        }
    }
    return fresh_block(bytes);
}

void release_block(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes >= kRecycledBlockMinBytes) {
        BlockCache& c = cache();
        std::lock_guard<std::mutex> guard(c.lock);
        // The newest large buffer is the likeliest to be asked for again: older ones make room.
        if (is_large(bytes) && bytes <= kCacheLimitBytes) hand_back_oldest_large_blocks(c, bytes);
        if (c.held + bytes <= kCacheLimitBytes) {
            try {
                if (is_large(bytes)) {
                    c.large.push_back({bytes, block});
                } else {
                    c.free_by_size[bytes].push_back(block);
                }
                c.held += bytes;
                return;
            } catch (...) {
                // No room to remember it: free it below.
            }
        }
    }
    free_block(block, bytes);
}

size_t recycled_bytes_held() {
    BlockCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.held;
}

size_t recycled_bytes_limit() { return kCacheLimitBytes; }

void drop_recycled_blocks() noexcept {
    BlockCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    for (auto& [bytes, blocks] : c.free_by_size)
        for (void* p : blocks) free_block(p, bytes);
    c.free_by_size.clear();
    for (const LargeBlock& b : c.large) free_block(b.block, b.bytes);
    c.large.clear();
    c.held = 0;
}

void drop_recycled_blocks_of_size(size_t bytes) noexcept {
    BlockCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (is_large(bytes)) {
        std::erase_if(c.large, [&](const LargeBlock& b) {
            if (b.bytes != bytes) return false;
            free_block(b.block, b.bytes);
            c.held -= b.bytes;
            return true;
        });
        return;
    }
    const auto it = c.free_by_size.find(bytes);
    if (it == c.free_by_size.end()) return;
    for (void* p : it->second) free_block(p, bytes);
    c.held -= bytes * it->second.size();
    it->second.clear();
}

}  // namespace orvane
