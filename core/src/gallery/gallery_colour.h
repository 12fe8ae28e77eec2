#pragma once
// Colour helpers the gallery filters share: the straight 8-bit channels of a premultiplied
// pixel and the recolouring of a colour to a new brightness.
#include <array>
#include <cstdint>

namespace orvane {

using Rgb8i = std::array<int32_t, 3>;

// The straight colour channel c / a × 255, rounded half away from zero, clamped to
// 0 … 255; 0 when a ≤ 0.
int32_t straight_byte(float c, float a);

// The colour with its HSV value replaced by `value` (0 … 255), in integer steps; a grey
// colour becomes (value, value, value).
Rgb8i replace_hsv_value(const Rgb8i& colour, uint32_t value);

}  // namespace orvane
