/*
 * Turns pixels or plain values into levels, flags or curve coordinates, one output per input. The
 * pixel functions share one path: per_visible_pixel passes over pixels without alpha,
 * straight_levels divides the colour by alpha, and level8 rounds and clamps. The others work
 * directly on their values, with no state kept between calls.
 */
#include "pixels/level_maps.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

// min(max(round(c × 255), 0), 255) of a straight channel; NaN as 0.
uint32_t level8(float c) {
    const float v = std::round(c * 255.f);
    // Written as a negated comparison so that NaN lands here too; converting NaN or a negative
    // value to an unsigned integer would be undefined.
    if (!(v > 0.f)) return 0;
    return v >= 255.f ? 255u : uint32_t(v);
}

std::array<uint32_t, 3> straight_levels(const Rgba& p) {
    return {level8(p.r / p.a), level8(p.g / p.a), level8(p.b / p.a)};
}

template <class Out, class Fn>
std::vector<Out> per_visible_pixel(std::span<const Rgba> pixels, Fn fn) {
    std::vector<Out> out;
    out.reserve(pixels.size());
    // A NaN alpha fails the test as well and gives the zero element.
    for (const Rgba& p : pixels) out.push_back(p.a > 0.f ? fn(p) : Out{});
    return out;
}

}  // namespace

std::vector<std::array<double, 3>> levels_rgb_f64(std::span<const Rgba> pixels) {
    return per_visible_pixel<std::array<double, 3>>(pixels, [](const Rgba& p) {
        const std::array<uint32_t, 3> l = straight_levels(p);
        return std::array<double, 3>{double(l[0]), double(l[1]), double(l[2])};
    });
}

std::vector<std::array<uint32_t, 4>> levels_rgba_u32(std::span<const Rgba> pixels) {
    return per_visible_pixel<std::array<uint32_t, 4>>(pixels, [](const Rgba& p) {
        const std::array<uint32_t, 3> l = straight_levels(p);
        // Alpha is not divided by itself, and a faint pixel can have alpha level 0 beside non-zero
        // colours: 0.001 × 255 rounds to 0.
        return std::array<uint32_t, 4>{l[0], l[1], l[2], level8(p.a)};
    });
}

std::vector<uint8_t> max_channel_level(std::span<const Rgba> pixels) {
    return per_visible_pixel<uint8_t>(pixels, [](const Rgba& p) {
        const std::array<uint32_t, 3> l = straight_levels(p);
        return uint8_t(std::max({l[0], l[1], l[2]}));
    });
}

std::vector<uint32_t> mean_level_ceil_u32(std::span<const Rgba> pixels) {
    return per_visible_pixel<uint32_t>(pixels, [](const Rgba& p) {
        const std::array<uint32_t, 3> l = straight_levels(p);
        const uint32_t s = l[0] + l[1] + l[2];
        // A sum of 256 gives 85 with remainder 1, so 86; a sum of 255 stays 85.
        return s / 3 + (s % 3 != 0 ? 1u : 0u);
    });
}

std::vector<float> shear_curve_inputs(std::span<const std::array<float, 2>> points) {
    std::vector<float> out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back(p[0] / 255.f);
    return out;
}

std::vector<float> shear_curve_outputs(std::span<const std::array<float, 2>> points, float scale) {
    std::vector<float> out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back(p[1] * scale / 255.f);
    return out;
}

std::vector<uint8_t> subject_cluster_flags(std::span<const float> values, float divisor, uint64_t level) {
    const float t = float(level);
    std::vector<uint8_t> out;
    out.reserve(values.size());
    // The comparison is strict, and NaN gives 0. With divisor 1, v = 0.5 becomes 31.5: flagged at
    // level 31, not at 32.
    for (float v : values) out.push_back(v / divisor * 63.f > t ? 1 : 0);
    return out;
}

std::vector<uint8_t> unit_to_byte_half_up(std::span<const float> values) {
    std::vector<uint8_t> out;
    out.reserve(values.size());
    for (float v : values) {
        const float c = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;  // NaN as 0
        // The cast drops the fraction, so adding 0.5 first rounds: c = 0.5 gives 128, and c = 1
        // gives 255.5, capped at 255.
        out.push_back(uint8_t(std::min(std::max(c * 255.f + 0.5f, 0.f), 255.f)));
    }
    return out;
}

}  // namespace orvane
