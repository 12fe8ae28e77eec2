/*
 * Converts channel values between floats and bytes, and finds the nearest palette colour. Two
 * helpers do the narrowing and differ in where they clamp: one clamps to 0 … 1 and then scales and
 * rounds, the other takes a value already scaled and rounded and clamps it to 0 … 255. In both,
 * NaN fails the test v > 0 and becomes 0.
 */
#include "pixels/byte_conversions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

// clamp(v, 0, 1) with NaN as 0, scaled and rounded half away from zero.
uint8_t unit_to_byte_rounded(float v) {
    const float c = v > 0.f ? std::min(v, 1.f) : 0.f;
    return uint8_t(std::round(c * 255.f));
}

// The cast truncates, so callers round first. The range must be limited before it, since
// converting NaN or an out-of-range float to uint8_t is undefined.
uint8_t level_to_byte(float v) { return v > 0.f ? uint8_t(std::min(v, 255.f)) : uint8_t(0); }

}  // namespace

std::vector<float> bytes_to_unit_floats(std::span<const uint8_t> bytes) {
    std::vector<float> out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) out.push_back(float(b) / 255.f);
    return out;
}

std::vector<uint8_t> brush_tip_bytes(std::span<const float> coverage) {
    std::vector<uint8_t> out;
    out.reserve(coverage.size());
    // Coverage 0.25 rounds to 64 and is stored as 191.
    for (float v : coverage) out.push_back(uint8_t(255 - unit_to_byte_rounded(v)));
    return out;
}

std::vector<uint8_t> plane_to_bytes(std::span<const float> plane) {
    std::vector<uint8_t> out;
    out.reserve(plane.size());
    for (float v : plane) out.push_back(unit_to_byte_rounded(v));
    return out;
}

std::optional<std::vector<uint8_t>> plane_export_bytes(std::span<const float> plane) {
    // An empty plane also gives nothing, and NaN does not count as a value above 0.
    if (std::none_of(plane.begin(), plane.end(), [](float v) { return v > 0.f; })) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(plane.size());
    for (float v : plane) out.push_back(level_to_byte(std::round(v * 255.f)));
    return out;
}

std::vector<uint8_t> float32_channel_to_bytes(std::span<const uint8_t> channel) {
    std::vector<uint8_t> out;
    out.reserve(channel.size() / 4);
    // One to three trailing bytes are dropped: 10 bytes give 2 samples.
    for (size_t i = 0; i + 4 <= channel.size(); i += 4) {
        // Shifts assemble the bits the same way on any host byte order. The bytes 3F 80 00 00 make
        // 1.0, which ends as 255.
        const uint32_t bits = uint32_t(channel[i]) << 24 | uint32_t(channel[i + 1]) << 16 |
                              uint32_t(channel[i + 2]) << 8 | uint32_t(channel[i + 3]);
        const float e = linear_to_srgb_clamped(std::bit_cast<float>(bits));
        out.push_back(level_to_byte(std::round(e * 255.f)));
    }
    return out;
}

size_t nearest_palette_index(float r, float g, float b, std::span<const std::array<float, 3>> palette) {
    size_t best = 0;
    float best_d = std::numeric_limits<float>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        const std::array<float, 3>& p = palette[i];
        const float dr = r - p[0], dg = g - p[1], db = b - p[2];
        // Float sums depend on their order, so regrouping these terms could change which of two
        // nearly equal entries wins.
        const float d = db * db + (dg * dg + dr * dr);
        // Strictly smaller only (a NaN distance never is), so the first of equals wins.
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

}  // namespace orvane
