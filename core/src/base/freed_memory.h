#pragma once
// Memory freed by a burst of work handed back to the system once the burst is over: the
// recycled blocks (recycled_memory.h) and the pages the allocator keeps free inside its
// heap, which a process would otherwise hold resident until it ends.
namespace orvane {

// Frees every recycled block and asks the allocator to return its free pages. Costs the
// next large job its fresh pages again, so it is called when the work that needed them
// has ended (a dialog closed), not between its steps.
void give_back_freed_memory() noexcept;

// Work under way that will want its freed memory again soon (an open dialog's previews) or
// that still frees some (a thread letting go of what a preview showed): while any hold
// lives the freed memory is kept, and the last hold to go gives it back, on the thread
// that lets it go. So memory freed by a thread after the last dialog closed is given back
// all the same, when that thread ends, and never by a frame waiting for it.
class FreedMemoryHold {
public:
    FreedMemoryHold() noexcept;
    FreedMemoryHold(FreedMemoryHold&& other) noexcept;
    FreedMemoryHold& operator=(FreedMemoryHold&& other) noexcept;
    // A copy is a hold of its own.
    FreedMemoryHold(const FreedMemoryHold& other) noexcept;
    FreedMemoryHold& operator=(const FreedMemoryHold& other) noexcept;
    ~FreedMemoryHold() { release(); }
    // Lets the hold go now; the last one gives the freed memory back.
    void release() noexcept;

private:
    bool held_ = true;
};

}  // namespace orvane
