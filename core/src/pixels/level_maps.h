#pragma once
// Element maps from dense premultiplied pixels (or plain values) to 8-bit levels, the ways
// filters of the Filter Gallery, Shear and the subject selection read their input. Each
// returns one element per input, in order; levels round half away from zero.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/pixel.h"

namespace orvane {

// (R, G, B) of the straight colour, each min(max(round(c × 255), 0), 255); 0 where alpha ≤ 0.
std::vector<std::array<double, 3>> levels_rgb_f64(std::span<const Rgba> pixels);
// The straight colour's levels and alpha's level, clamped to 0 … 255; all 0 where alpha ≤ 0.
std::vector<std::array<uint32_t, 4>> levels_rgba_u32(std::span<const Rgba> pixels);
// The largest of the three colour levels; 0 where alpha ≤ 0.
std::vector<uint8_t> max_channel_level(std::span<const Rgba> pixels);
// The sum of the three colour levels divided by 3, rounded up; 0 where alpha ≤ 0.
std::vector<uint32_t> mean_level_ceil_u32(std::span<const Rgba> pixels);

// Shear's curve through points on the 0 … 255 scale: the inputs x / 255 and the outputs
// y × scale / 255.
std::vector<float> shear_curve_inputs(std::span<const std::array<float, 2>> points);
std::vector<float> shear_curve_outputs(std::span<const std::array<float, 2>> points, float scale);

// 1 where v / divisor × 63 exceeds the level, else 0.
std::vector<uint8_t> subject_cluster_flags(std::span<const float> values, float divisor, uint64_t level);

// trunc(min(max(clamp(v, 0, 1) × 255 + 0.5, 0), 255)): halves rounded up.
std::vector<uint8_t> unit_to_byte_half_up(std::span<const float> values);

}  // namespace orvane
