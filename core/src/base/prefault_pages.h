#pragma once
// Asks the system to map the pages of an allocated but untouched range on the pool, many
// threads at once, so that the thread that later fills the range (a large std::vector's
// value-initialisation) takes no page faults of its own: a single thread faulting in tens of
// megabytes spends most of its time in the kernel. Whole 2 MB pages of the range are asked
// for as large pages. The contents are not touched; where the
// system cannot do it this does nothing and the faults happen later as they would have.
#include <cstddef>

namespace orvane {

// Ranges smaller than this are left to the thread that fills them.
inline constexpr size_t kPrefaultMinBytes = size_t(4) << 20;

void prefault_pages_on_pool(void* data, size_t bytes);

// The same for a range of any size, on the calling thread alone.
void prefault_pages_here(void* data, size_t bytes);

}  // namespace orvane
