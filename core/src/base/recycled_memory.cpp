#include "base/recycled_memory.h"

#include <cstdlib>
#include <mutex>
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

void* fresh_block(size_t bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    return p;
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
    std::free(block);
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
        for (void* p : blocks) std::free(p);
    c.free_by_size.clear();
    c.held = 0;
}

}  // namespace orvane
