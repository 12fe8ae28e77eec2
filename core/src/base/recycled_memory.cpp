#include "base/recycled_memory.h"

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

// Large buffers get pages of their own: freeing one gives its memory back to the system at
// once, where a block amid the heap would stay resident behind whatever came after it.
bool is_mapped(size_t bytes) {
#if defined(ORVANE_MAPPED_BLOCKS)
    return is_large(bytes);
#else
    (void)bytes;
    return false;
#endif
}

void* fresh_block(size_t bytes) {
    if (is_mapped(bytes)) {
#if defined(ORVANE_MAPPED_BLOCKS)
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
#endif
    }
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

void free_block(void* p, size_t bytes) noexcept {
    if (is_mapped(bytes)) {
#if defined(ORVANE_MAPPED_BLOCKS)
        munmap(p, bytes);
        return;
#endif
    }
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

void drop_recycled_blocks() noexcept {
    BlockCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    for (auto& [bytes, blocks] : c.free_by_size)
        for (void* p : blocks) free_block(p, bytes);
    c.free_by_size.clear();
    c.held = 0;
}

}  // namespace orvane
