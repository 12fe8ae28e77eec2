#pragma once
// The 8-bit-like element maps of the Filter Gallery's filters: grey levels of a dense
// premultiplied buffer (four floats per pixel) on the 0 … 255 scale, and the quantisers between floats, bytes and
// 32-bit levels. Their roundings (half away from zero) and clamps fix each filter's look.
#include <cstdint>
#include <span>
#include <vector>


namespace orvane {

// Note Paper: 1 where floor((R + G + B) × 0.333) < threshold, R, G, B the straight levels
// clamped to 0 … 255 (a transparent pixel has levels 0).
std::vector<uint8_t> note_paper_dark_flags(std::span<const float> rgba, int64_t threshold);
// (R + G + B) × 0.333 of the unclamped straight levels; 0 where alpha ≤ 0.
std::vector<float> grey_mean_333(std::span<const float> rgba);
// ceil((R + G + B) / 3) of the unclamped straight levels; 0 where alpha ≤ 0.
std::vector<float> grey_mean_ceil(std::span<const float> rgba);
// ((r + g + b) of the straight colour) × 255 / 3; 0 where alpha ≤ 0.
std::vector<float> grey_mean_third(std::span<const float> rgba);
// ((r + g + b) of the straight colour) × 85; 0 where alpha ≤ 0.
std::vector<float> grey_sum_85(std::span<const float> rgba);
// Neon Glow: c = ceil((r + g + b) × 85 − 0.001) / 255 (0 where alpha ≤ 0), 1 − c when the
// sign is negative.
std::vector<float> neon_grey_level(std::span<const float> rgba, float sign);

// Bas Relief: min(max(floor(v + offset), 0), 254).
std::vector<float> relief_level_f32(std::span<const double> values, double offset);
// Plaster: min(max(floor(v − offset × 0.5), 0), 254).
std::vector<uint32_t> relief_level_u32(std::span<const double> values, double offset);
// Glowing Edges: min(floor((a − b) × gain × 0.5 + 0.5) / 255, 1), no lower clamp.
std::vector<float> glow_edge_level(std::span<const float> a, std::span<const float> b, float gain);
// Glass: floor(v / (k × k)).
std::vector<float> divide_by_square(std::span<const float> values, int32_t k);
// v / 255 and round(v × 255).
std::vector<float> to_unit_from_255(std::span<const float> values);
std::vector<float> to_255_rounded(std::span<const float> values);
// Stamp: bytes as 0 … 255 floats, and back by clamping and truncating.
std::vector<float> bytes_to_f32(std::span<const uint8_t> bytes);
std::vector<uint8_t> f32_to_bytes_truncated(std::span<const float> values);
// Plaster: v truncated to unsigned 32 bits, saturating (NaN and negatives 0).
std::vector<uint32_t> f32_to_u32_saturating(std::span<const float> values);
// Neon Glow: 1 − v / 255, and round((1 − v) × 255) saturating to unsigned 32 bits.
std::vector<float> inverse_from_u32(std::span<const uint32_t> values);
std::vector<uint32_t> inverse_to_u32(std::span<const float> values);

}  // namespace orvane
