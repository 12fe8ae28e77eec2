/*
 * On Linux, rounds a range inward to page boundaries and gives the pages between back to the
 * system.
 */
#include "base/page_release.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace orvane {

void release_whole_pages(void* data, size_t bytes) noexcept {
#if defined(__linux__)
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (!data || page == 0) return;
    // With 4096-byte pages, 5000 bytes at address 4000 give 4096 to 8192, one page.
    const uintptr_t begin = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + bytes) / page * page;
    if (end <= begin) return;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace orvane
