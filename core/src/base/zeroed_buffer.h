#pragma once
// Large buffers that start as zeros without a pass over them: the memory comes from calloc,
// whose fresh pages the system hands out zeroed when first touched, and growing a fresh
// vector writes nothing. A canvas-sized field (hundreds of megabytes on a photo) is then
// ready at once instead of after a frame's worth of writing.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

template <class T>
struct ZeroedAllocator {
    static_assert(std::is_trivial_v<T>, "zero bytes must be a value of T");
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    // Value-initialising leaves calloc's zeros as they are; any other value is written.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// Grown from empty with resize() it holds zeros (resize after a shrink would not: the kept
// capacity holds old values, so such a buffer is only ever grown fresh, or assigned).
template <class T>
using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;

}  // namespace orvane
