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

// A keyed draw: the key spread by a multiplier, then mixed with a salt that names the
// use, so the brush's jitters (size, angle, scatter …) never repeat one another.
inline float unit_hash(uint32_t key, uint32_t salt) { return unit_hash((key * 0x8DA6B343u) ^ salt); }

// The noise value of document point (x, y) for one seed (coordinates taken by their bits),
// so noise stays where it is in the document whatever tile or rectangle computes it.
inline float coord_hash_unit(int32_t x, int32_t y, uint32_t seed) {
    return unit_hash((uint32_t(y) * 0xD8163841u) ^ (uint32_t(x) * 0x8DA6B343u) ^ seed);
}

}  // namespace orvane
