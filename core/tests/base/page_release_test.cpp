#include "base/page_release.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace orvane {
namespace {

// Whole pages inside the span read as zero afterwards; the bytes of the partial pages at
// either end, and everything outside the span, are kept.
TEST(PageRelease, WholePagesInsideTheSpanAreHandedBackAndTheEdgesKept) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<uint8_t> buffer(page * 8, 0xA7);
    const uintptr_t base = uintptr_t(buffer.data());
    const size_t first_page = (base + page - 1) / page * page - base;  // offset of the first whole page
    const size_t from = first_page + page / 2, to = first_page + 4 * page + 100;
    release_whole_pages(buffer.data() + from, to - from);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const bool released = i >= first_page + page && i < first_page + 4 * page;
        ASSERT_EQ(buffer[i], released ? 0 : 0xA7) << i;
    }
    // Less than a whole page, or nothing at all: nothing changes.
    std::vector<uint8_t> small(page, 0x11);
    release_whole_pages(small.data() + 1, page - 2);
    release_whole_pages(nullptr, page * 4);
    for (uint8_t b : small) ASSERT_EQ(b, 0x11);
}

}  // namespace
}  // namespace orvane
