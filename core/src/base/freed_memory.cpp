#include "base/freed_memory.h"

#include <cstddef>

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

}  // namespace orvane
