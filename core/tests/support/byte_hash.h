#pragma once
// A 64-bit FNV-1a hash of a run of bytes: tests pin outputs by the hash of their bytes.
#include <cstddef>
#include <cstdint>

namespace orvane::test {

inline uint64_t fnv1a(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace orvane::test
