#include "base/recycled_memory.h"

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

// At most this much is kept: enough for a few hundred tiles or a large scratch buffer,
// little beside the documents themselves.
// Under AddressSanitizer nothing is kept, so that a use after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kCacheLimitBytes = 0;
#else
constexpr size_t kCacheLimitBytes = size_t(512) << 20;
#endif

struct BlockCache {
    std::mutex lock;
    std::unordered_map<size_t, std::vector<void*>> free_by_size;
    size_t held = 0;
};

BlockCache& cache() {
    // Never destroyed: blocks may come back from static objects torn down after it.
    static BlockCache* c = new BlockCache;
    return *c;
}

// Large buffers (a band or a canvas of pixels, far beyond a tile) are kept apart from the
// heap, and a request for one of a size the cache cannot serve first frees the cached
// large buffers of other sizes, so that a job whose buffers change size (the last, shorter
// band of a picture) never holds both. Tiles and other small blocks are never freed that
// way.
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

// Before a large buffer of a size the cache does not hold is made, the cached large
// buffers of other sizes go back to the system: the geometry of the work has changed, and
// keeping them would add their bytes to the new buffer's. Tiles and other small blocks stay.
void hand_back_other_large_blocks(BlockCache& c, size_t bytes) {
    if (!is_large(bytes)) return;
    for (auto it = c.free_by_size.begin(); it != c.free_by_size.end();) {
        if (it->first == bytes || !is_large(it->first)) {
            ++it;
            continue;
        }
        for (void* p : it->second) free_block(p, it->first);
        c.held -= it->first * it->second.size();
        it = c.free_by_size.erase(it);
    }
}

}  // namespace

void* acquire_block(size_t bytes) {
    if (bytes >= kRecycledBlockMinBytes) {
        BlockCache& c = cache();
        std::lock_guard<std::mutex> guard(c.lock);
        auto it = c.free_by_size.find(bytes);
        if (it != c.free_by_size.end() && !it->second.empty()) {
            void* p = it->second.back();
            it->second.pop_back();
            c.held -= bytes;
            return p;
        }
        hand_back_other_large_blocks(c, bytes);
    }
    return fresh_block(bytes);
}

void release_block(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes >= kRecycledBlockMinBytes) {
        BlockCache& c = cache();
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.held + bytes <= kCacheLimitBytes) {
            try {
                c.free_by_size[bytes].push_back(block);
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
    c.held = 0;
}

}  // namespace orvane
