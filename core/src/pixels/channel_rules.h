#pragma once
// Small per-channel rules the colour code shares: 8-bit grid tests and scalings, the
// 10-bit fixed point of integer matrices, float-to-byte conversion of pixel vectors, the
// split-range ramp weight and the integer remap of a pixel's channels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// |255 v − round(255 v)| < 0.001 (NaN is off the grid).
bool on_8bit_grid(float v);
// Red, green and blue (the first three floats) all on the grid.
bool rgb_on_8bit_grid(const float* rgb);
// round(255 v) as a signed 64-bit level (saturating, NaN → 0), not clamped.
int64_t to_8bit_level(float v);
// clamp(v) to 0 … 1 with NaN as 0 (a safe index into a table).
inline float clamp01_nan_zero(float v) { return v != v ? 0.f : (v < 0.f ? 0.f : (v > 1.f ? 1.f : v)); }
// round(255 · clamp(v)) / 255.
float snap_to_8bit_grid(float v);
// v · 1024 truncated toward zero to signed 64 bits (saturating, NaN → 0).
int64_t to_fixed10(float v);

// Every float to a byte: clamp(v) · 255 + 0.5 truncated, NaN → 0.
std::vector<uint8_t> rgba_f32_to_u8(std::span<const float> values);

// Three big-endian 16-bit values at the given byte offsets of a buffer, / 65535; each
// with whether the buffer holds it (an absent one reads 0).
struct Rgb16Color {
    std::array<float, 3> value{};
    std::array<bool, 3> present{};
};
Rgb16Color read_rgb16_color(std::span<const uint8_t> bytes, const std::array<size_t, 3>& offsets);
// 16-bit codes in place: a value below 3 is kept, any other becomes 0.
void keep_codes_below_3(std::span<uint16_t> codes);

// The blend-if ramp weight of v in the range (b0, b1, w1, w0), b0 ≤ b1 ≤ … ≤ w0: 0 outside
// b0 … w0, ramps (one 8-bit step wide at least) up from b0 to b1 and down from w1 to w0.
float split_range_weight(float v, float b0, float b1, float w1, float w0);

// One channel v (0 … 255) of a pixel whose channels spanned old_min … old_max (range
// old_range) remapped to new_min … new_max in whole levels: the largest stays the largest,
// the smallest the smallest, the middle keeps its place. Clamped, divided by 255.
float hsl_channel_remap(double v, double old_max, double old_min, double new_max, double new_min,
                        double old_range);

}  // namespace orvane
