#include "base/freed_memory.h"

#include <atomic>
#include <cstddef>
#include <utility>

#include "base/recycled_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void give_back_freed_memory() noexcept {
    drop_recycled_blocks();
#if defined(__GLIBC__)
    // Free chunks amid live ones stay resident after free(); this returns their whole pages.
    malloc_trim(0);
#endif
}

namespace {

std::atomic<size_t> holds{0};

}  // namespace

FreedMemoryHold::FreedMemoryHold() noexcept { holds.fetch_add(1, std::memory_order_relaxed); }

FreedMemoryHold::FreedMemoryHold(FreedMemoryHold&& other) noexcept : held_(std::exchange(other.held_, false)) {}

FreedMemoryHold::FreedMemoryHold(const FreedMemoryHold& other) noexcept : held_(other.held_) {
    if (held_) holds.fetch_add(1, std::memory_order_relaxed);
}

FreedMemoryHold& FreedMemoryHold::operator=(const FreedMemoryHold& other) noexcept {
    if (this != &other) {
        release();
        held_ = other.held_;
        if (held_) holds.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
}

FreedMemoryHold& FreedMemoryHold::operator=(FreedMemoryHold&& other) noexcept {
    if (this != &other) {
        release();
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

void FreedMemoryHold::release() noexcept {
    if (!std::exchange(held_, false)) return;
    // acq_rel: what this holder freed is in the cache before the last one empties it.
    if (holds.fetch_sub(1, std::memory_order_acq_rel) == 1) give_back_freed_memory();
}

}  // namespace orvane
