#pragma once
// Large blocks of memory handed back to the next request of the same size instead of to the
// system: tiles and pixel buffers are made and dropped by the thousand, and fresh pages cost a
// page fault and the kernel's zero-filling each. Blocks come back uninitialised; whoever
// needs zeros writes them. Small requests go straight to operator new.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace orvane {

// Requests of at least this many bytes are recycled.
inline constexpr size_t kRecycledBlockMinBytes = size_t(64) << 10;
// At most this much is kept: enough for a few hundred tiles or a render's planes, little
// beside the documents themselves. Under AddressSanitizer nothing is kept, so that a use
// after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kRecycledCacheLimitBytes = 0;
#else
inline constexpr size_t kRecycledCacheLimitBytes = size_t(512) << 20;
#endif

// An uninitialised block of `bytes` (throws std::bad_alloc as operator new does).
void* acquire_block(size_t bytes);
// Hands back a block of `acquire_block(bytes)`; it is kept for reuse while the cache stays
// under its limit (the oldest cached buffers of 4 MB and more making room), else freed.
void release_block(void* block, size_t bytes) noexcept;
// The bytes the cache holds now, and drops them all (tests; memory pressure).
size_t recycled_bytes_held();
// The most the cache keeps.
size_t recycled_bytes_limit();
void drop_recycled_blocks() noexcept;
// Frees the cached blocks of exactly `bytes`, for a job done with buffers of a size no other
// work asks for soon: held, they would stay resident beside whatever comes next.
void drop_recycled_blocks_of_size(size_t bytes) noexcept;

// A standard allocator over acquire_block: `std::allocate_shared<T>(RecyclingAllocator<T>())`
// and `std::vector<T, RecyclingAllocator<T>>` recycle their storage. Value-initialisation
// still zeroes what it constructs.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(acquire_block(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { release_block(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator<U>&) noexcept {
        return true;
    }
};

// A RecyclingAllocator whose plain resize leaves the new elements as the block holds them
// (construction without arguments does nothing), for buffers their owner writes whole
// before reading. Copies and fills with a value construct as usual.
template <class T>
struct UnsetRecyclingAllocator : RecyclingAllocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetRecyclingAllocator<U>;
    };
    UnsetRecyclingAllocator() noexcept = default;
    template <class U>
    UnsetRecyclingAllocator(const UnsetRecyclingAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Floats in such memory.
using UnsetFloats = std::vector<float, UnsetRecyclingAllocator<float>>;

}  // namespace orvane
