#include "pixels/tile_memory_ahead.h"

#include <algorithm>

#include "base/parallel.h"
#include "base/prefault_pages.h"
#include "base/recycled_memory.h"

namespace orvane {

namespace {

// Clearing fresh pages is most of the mapping; more threads asking finish it sooner, far
// less than in proportion, and take the cores from the decoding beside them, whose one
// entropy-decoding thread everything waits for. Half the pool, two to four: on 4 cores a
// quality-90 JPEG's open → export was slower with four threads than with two, a smoother
// file's a little faster.
size_t mapping_threads() { return std::clamp<size_t>(pool_thread_limit() / 2, 2, 4); }

// A tile's state (TileMemoryAhead::state_).
constexpr uint8_t kFree = 0, kMapping = 1, kMapped = 2, kTaken = 3;

}  // namespace

TileMemoryAhead::TileMemoryAhead(uint32_t width, uint32_t height) {
    const uint64_t cols = (uint64_t(width) + kTileSize - 1) / kTileSize;
    const uint64_t rows = (uint64_t(height) + kTileSize - 1) / kTileSize;
    const size_t tile_bytes = kColorTileFloats * sizeof(float);
    const size_t room = recycled_bytes_limit() - std::min(recycled_bytes_limit(), recycled_bytes_held());
    count_ = size_t(std::min<uint64_t>(cols * rows, room / (tile_bytes + (size_t(64) << 10))));
    if (count_ == 0) return;
    try {
        // Every tile is held until all are made, so that none is taken again from the cache.
        tiles_.resize(count_);
        state_ = std::make_unique<std::atomic<uint8_t>[]>(count_);
        for (size_t t = 0, n = mapping_threads(); t < n; ++t)
            threads_.emplace_back([this] {
                for (size_t i; (i = next_.fetch_add(1)) < count_;) {
                    uint8_t free = kFree;
                    if (!state_[i].compare_exchange_strong(free, kMapping)) continue;  // its writer came first
                    ColorTileRef tile = make_unset_tile<kColorTileFloats>();
                    prefault_pages_here(tile->floats(), kColorTileFloats * sizeof(float));
                    tiles_[i] = std::move(tile);
                    state_[i].store(kMapped, std::memory_order_release);
                    state_[i].notify_all();
                }
            });
    } catch (...) {
        // Without threads or memory the tiles fault their pages as they are filled.
        next_ = count_;
    }
}

ColorTileRef TileMemoryAhead::take(size_t index) {
    if (index < count_ && state_) {
        uint8_t seen = kFree;
        if (state_[index].compare_exchange_strong(seen, kTaken)) return make_unset_tile<kColorTileFloats>();
        while (seen == kMapping) {
            state_[index].wait(kMapping, std::memory_order_acquire);
            seen = state_[index].load(std::memory_order_acquire);
        }
        if (seen == kMapped) return std::move(tiles_[index]);
    }
    return make_unset_tile<kColorTileFloats>();
}

TileMemoryAhead::~TileMemoryAhead() {
    for (std::thread& t : threads_) t.join();
}

}  // namespace orvane
