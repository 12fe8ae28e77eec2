/*
 * Hashes both coordinates in wrapping unsigned arithmetic, so negative positions work too, and
 * scales the low 16 bits.
 */
#include "pixels/blend/dissolve.h"

namespace orvane {

float dissolve_threshold(int32_t x, int32_t y) {
    uint32_t h = (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.f;
}

}  // namespace orvane
