#pragma once
// The integer hash behind the procedural noises and random generators of the filters:
// a 32-bit value to a float in [0, 1), the same on every machine.
#include <cstdint>

namespace orvane {

inline float unit_hash(uint32_t v) {
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    return float((v & 0xFFFFFFu) ^ (v >> 15)) * 5.9604645e-8f;  // 2^-24
}

}  // namespace orvane
