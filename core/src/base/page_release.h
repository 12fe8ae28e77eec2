#pragma once
// Memory of a large buffer handed back to the system while the buffer lives on: a reader
// that has consumed the front of a buffer it will never read again returns those pages at
// once instead of holding the whole buffer until it is freed.
#include <cstddef>

namespace orvane {

// The whole pages inside [data, data + bytes) go back to the system; the buffer stays
// valid to free, and those bytes read as zero afterwards. Partial pages at either end are
// kept, so the block's neighbours and its allocator's records are never touched. Does
// nothing where the system cannot.
void release_whole_pages(void* data, size_t bytes) noexcept;

}  // namespace orvane
