#include "base/prefault_pages.h"

#include <cstdint>

#include "base/parallel.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace orvane {

void prefault_pages_on_pool(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (!data || bytes < kPrefaultMinBytes) return;
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0) return;
    const uintptr_t page = uintptr_t(page_size);
    // Only the whole pages inside the range: the partial ones at either end may belong to
    // other allocations.
    const uintptr_t first = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    if (end <= first) return;
    // Large pages where the range holds whole ones: one fault and one clear per 2 MB
    // instead of 512, and as few to unmap when the range is freed.
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t large_first = (first + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t large_end = end & ~(kLargePage - 1);
    if (large_end > large_first)
        (void)madvise(reinterpret_cast<void*>(large_first), size_t(large_end - large_first), MADV_HUGEPAGE);
    constexpr uintptr_t kChunk = uintptr_t(2) << 20;
    const size_t chunks = size_t((end - first + kChunk - 1) / kChunk);
    parallel_for_index(chunks, [&](size_t i) {
        const uintptr_t b = first + i * kChunk;
        const uintptr_t e = b + kChunk < end ? b + kChunk : end;
        // A refusal (an old kernel) only means the faults come later.
        (void)madvise(reinterpret_cast<void*>(b), size_t(e - b), MADV_POPULATE_WRITE);
    });
#else
    (void)data;
    (void)bytes;
#endif
}

void prefault_pages_here(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const long page_size = sysconf(_SC_PAGESIZE);
    if (!data || page_size <= 0) return;
    const uintptr_t page = uintptr_t(page_size);
    const uintptr_t first = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), size_t(end - first), MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace orvane
