#pragma once
// The gallery's noise: pure functions of document positions and seeds, so a pixel gets the
// same value whatever tile or rectangle it is computed in.
#include <cstdint>

#include "pixels/unit_hash.h"

namespace orvane {

// The finishing step of the gallery's hashes: a word to a float in [0, 1).
inline float hash_unit(uint32_t v) { return unit_hash(v); }

// The noise value of document pixel (x, y) for one seed (coordinates taken by their bits).
inline float coord_hash_unit(int32_t x, int32_t y, uint32_t seed) {
    return hash_unit((uint32_t(y) * 0xD8163841u) ^ (uint32_t(x) * 0x8DA6B343u) ^ seed);
}

// The integer mixer of cells, lines and indices; callers combine their inputs with the
// multipliers 0x9E3779B1 and 0x85EBCA77 first.
inline uint32_t mix32(uint32_t x) {
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return x;
}

}  // namespace orvane
