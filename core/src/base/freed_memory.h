#pragma once
// Memory freed by a burst of work handed back to the system once the burst is over: the
// recycled blocks (recycled_memory.h) and the pages the allocator keeps free inside its
// heap, which a process would otherwise hold resident until it ends.
namespace orvane {

// Frees every recycled block and asks the allocator to return its free pages. Costs the
// next large job its fresh pages again, so it is called when the work that needed them
// has ended (a dialog closed), not between its steps.
void give_back_freed_memory() noexcept;

}  // namespace orvane
