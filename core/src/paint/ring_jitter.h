#pragma once
// Two small helpers of the stamper: the mean colour of the opaque pixels in a ring around
// a point (the healing dabs' colour level), and points scattered reproducibly around a
// centre from an integer key (the dual-brush tip positions).
#include <array>
#include <cstdint>
#include <vector>

#include "pixels/tile_map.h"

namespace orvane {

// Mean RGB of the pixels with alpha above 0 whose offsets from (bx, by) + (ox, oy) lie
// between 1.1 r and 1.8 r + 1, visited on a grid of max(r / 4, 1); (0, 0, 0) when none.
std::array<float, 3> ring_mean_color(float r, const TileMap& source, float bx, float by, float ox, float oy);

// The 16 offsets at which a healing stroke compares colours: i sixteenths of a turn,
// 1.3 r from the centre.
std::array<std::array<float, 2>, 16> healing_ring_points(float r);

// Appends one point per index of [first, end) inside the square of half side a × b around
// (cx, cy); the same key base and index always give the same point.
void jitter_points(uint32_t key_base, uint32_t first, uint32_t end, float cx, float cy, float a, float b,
                   std::vector<std::array<float, 2>>& out);

}  // namespace orvane
