#pragma once
// The relief maps of the lit sketch filters: each pixel's tone from its height step
// towards the light, a straight ramp across the work rectangle where the ground is flat.
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"

namespace orvane {

// The light along one axis (horizontal when sx ≠ 0, else vertical with sign sy):
// atan(d) × 255 / π + 127.5 for a step d ≠ 0 towards the previous pixel, else the ramp
// clamp(position − origin of W, 0, R) / R × 255 (reversed for a negative sign), with
// R = max(extent of W − 1, 255). The plane's first pixel lies at document (x0, y0).
std::vector<double> relief_plane(std::span<const uint32_t> luminance, int32_t width, int32_t height, int32_t sx,
                                 int32_t sy, int32_t x0, int32_t y0, const Rect& work);

// The byte-stepped relief of both axes mixed by Rx / (Rx + Ry) when the light is
// diagonal: a step d gives the slope table's tone (191 … 254 up, 0 … 63 down), flat
// ground the ramp; floored, plus 0.5 first with `round`.
std::vector<uint32_t> light_relief_u32(std::span<const uint32_t> map, int32_t width, int32_t height, int32_t sx,
                                       int32_t sy, const Rect& work, int32_t x0, int32_t y0, bool round);

// The tone of an upward step of magnitude m ≥ 1 (254 from 64 on).
uint32_t relief_slope_step(uint64_t m);

}  // namespace orvane
