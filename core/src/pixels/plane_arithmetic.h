#pragma once
// Element operations on one-channel planes (selection masks, alpha planes, distance
// fields: one float per pixel, all of one rectangle): thresholds, ramps, the minima and
// mixes of two planes and the seeds of distance transforms, shared by the selection
// modifiers and the layer-effect renderer. Each returns a new plane of the inputs' length;
// "NaN-aware" means that a NaN operand gives the other one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// What the distance transform leaves where no distance arrives; the seed of "not a start".
inline constexpr float kDistanceUnreached = 1000000.f;

// 1 where m ≥ 0.5, else 0.
std::vector<uint8_t> inside_flags(std::span<const float> mask);
// min(band, 1 − selection), NaN-aware: the part of a stroke band outside the selection.
std::vector<float> outside_band(std::span<const float> band, std::span<const float> selection);
// 1 where the sky score is above 0.5, else score × 0.8.
std::vector<float> sky_probability_boost(std::span<const float> scores);
// 1 where v ≥ threshold, else 0.
std::vector<float> threshold_plane(std::span<const float> values, float threshold);
// min(max((v − 0.35) / 0.3, 0), 1).
std::vector<float> focus_ramp(std::span<const float> values);

// max(alpha, min(max(spread − distance + 1, 0), 1)), NaN-aware: full coverage up to the
// spread, falling to 0 one pixel further.
inline float grow_coverage_value(float alpha, float distance, float spread) {
    return std::fmax(alpha, std::fmin(std::fmax(spread - distance + 1.f, 0.f), 1.f));
}
std::vector<float> grow_coverage(std::span<const float> alpha, std::span<const float> distance, float spread);
// max(1 − max(d − offset, 0) / width, 0) × 0.5.
inline float glow_falloff_value(float d, float offset, float width) {
    return std::max(1.f - std::max(d - offset, 0.f) / width, 0.f) * 0.5f;
}
std::vector<float> glow_falloff(std::span<const float> distance, float offset, float width);
// max(v, 0), max(−v, 0), 1 − v, a − b.
std::vector<float> positive_part(std::span<const float> values);
std::vector<float> negative_part(std::span<const float> values);
std::vector<float> invert_plane(std::span<const float> values);
std::vector<float> plane_difference(std::span<const float> a, std::span<const float> b);
// 0 where v ≥ threshold (the transform starts there), else kDistanceUnreached.
inline float distance_seed(float v, float threshold) { return v >= threshold ? 0.f : kDistanceUnreached; }
std::vector<float> distance_seeds(std::span<const float> values, float threshold);
// The fractional seeds of an anti-aliased edge: offsets for the coverage levels 0.0001,
// 0.25, 0.5, 0.75 and 0.9999; a pixel takes the least offset of the levels it reaches
// (NaN offsets ignored), kDistanceUnreached below the first.
float coverage_band_seed(float coverage, const std::array<float, 5>& offsets);
std::vector<float> coverage_band_seeds(std::span<const float> coverage, const std::array<float, 5>& offsets);
// The same over `count` values into `out`: the vector row kernel (coverage_seeds_hwy.cpp),
// with coverage_band_seed's bits on every target.
void coverage_band_seed_row(const float* coverage, size_t count, const std::array<float, 5>& offsets, float* out);
// weight × b + (1 − weight) × a.
std::vector<float> mix_planes(std::span<const float> a, std::span<const float> b, float weight);

}  // namespace orvane
