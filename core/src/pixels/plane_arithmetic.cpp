/*
 * Builds each plane operation from two small loops, one applying a function to every value of a
 * plane and one to pairs from two planes. The public functions supply the formula, in places one
 * shared with the header, and return a new plane while the inputs stay untouched.
 */
#include "pixels/plane_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

template <class Out, class Fn>
std::vector<Out> map_one(std::span<const float> a, Fn fn) {
    std::vector<Out> out;
    out.reserve(a.size());
    for (float v : a) out.push_back(fn(v));
    return out;
}

template <class Fn>
std::vector<float> map_two(std::span<const float> a, std::span<const float> b, Fn fn) {
    // Planes of unequal length are cut to the shorter, so neither is read past its end.
    const size_t n = std::min(a.size(), b.size());
    std::vector<float> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(fn(a[i], b[i]));
    return out;
}

}  // namespace

std::vector<uint8_t> inside_flags(std::span<const float> mask) {
    // A NaN fails the comparison and counts as outside.
    return map_one<uint8_t>(mask, [](float m) { return uint8_t(m >= 0.5f ? 1 : 0); });
}

std::vector<float> outside_band(std::span<const float> band, std::span<const float> selection) {
    return map_two(band, selection, [](float b, float s) { return std::fmin(b, 1.f - s); });
}

std::vector<float> sky_probability_boost(std::span<const float> scores) {
    // The result jumps at the threshold: 0.5 gives 0.4, anything above gives 1.
    return map_one<float>(scores, [](float v) { return v > 0.5f ? 1.f : v * 0.8f; });
}

std::vector<float> threshold_plane(std::span<const float> values, float threshold) {
    return map_one<float>(values, [threshold](float v) { return v >= threshold ? 1.f : 0.f; });
}

std::vector<float> focus_ramp(std::span<const float> values) {
    // 0.5 maps to about 0.5. The argument order of std::max and std::min lets a NaN through
    // instead of turning it into 0 or 1.
    return map_one<float>(values, [](float v) { return std::min(std::max((v - 0.35f) / 0.3f, 0.f), 1.f); });
}

std::vector<float> grow_coverage(std::span<const float> alpha, std::span<const float> distance, float spread) {
    return map_two(alpha, distance, [spread](float a, float d) { return grow_coverage_value(a, d, spread); });
}

std::vector<float> glow_falloff(std::span<const float> distance, float offset, float width) {
    return map_one<float>(distance, [offset, width](float d) { return glow_falloff_value(d, offset, width); });
}

std::vector<float> positive_part(std::span<const float> values) {
    return map_one<float>(values, [](float v) { return std::max(v, 0.f); });
}

std::vector<float> negative_part(std::span<const float> values) {
    // Holds the size of negative values, −0.3 giving 0.3, so the positive part minus this one
    // restores the input.
    return map_one<float>(values, [](float v) { return std::max(-v, 0.f); });
}

std::vector<float> invert_plane(std::span<const float> values) {
    return map_one<float>(values, [](float v) { return 1.f - v; });
}

std::vector<float> plane_difference(std::span<const float> a, std::span<const float> b) {
    return map_two(a, b, [](float x, float y) { return x - y; });
}

std::vector<float> distance_seeds(std::span<const float> values, float threshold) {
    return map_one<float>(values, [threshold](float v) { return distance_seed(v, threshold); });
}

float coverage_band_seed(float v, const std::array<float, 5>& o) {
    static constexpr std::array<float, 5> kLevels{0.0001f, 0.25f, 0.5f, 0.75f, 0.9999f};
    // Taking the minimum with kDistanceUnreached caps the seed and replaces a NaN first offset.
    float s = v >= kLevels[0] ? std::fmin(o[0], kDistanceUnreached) : kDistanceUnreached;
    // Each reached level is compared, as offsets need not be in order. Coverage 0.6 with offsets
    // 1, 0.7, 0.3, 0, 0 reaches three levels and gives 0.3.
    for (size_t k = 1; k < kLevels.size(); ++k)
        if (v >= kLevels[k]) s = std::fmin(s, o[k]);
    return s;
}

std::vector<float> coverage_band_seeds(std::span<const float> coverage, const std::array<float, 5>& o) {
    return map_one<float>(coverage, [&o](float v) { return coverage_band_seed(v, o); });
}

std::vector<float> mix_planes(std::span<const float> a, std::span<const float> b, float w) {
    // w = 0.25 mixes 0.2 and 0.6 to 0.15 + 0.15 = 0.3; w is not clamped.
    return map_two(a, b, [w](float x, float y) { return w * y + (1.f - w) * x; });
}

}  // namespace orvane
