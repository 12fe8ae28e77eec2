#pragma once
// The gallery's noise: pure functions of document positions and seeds, so a pixel gets the
// same value whatever tile or rectangle it is computed in.
#include <cstdint>

#include "pixels/unit_hash.h"

namespace orvane {

// The finishing step of the gallery's hashes: a word to a float in [0, 1).
inline float hash_unit(uint32_t v) { return unit_hash(v); }

// `coord_hash_unit` (the noise value of a document pixel for one seed) comes with
// pixels/unit_hash.h.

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
