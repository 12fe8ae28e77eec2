/*
 * Turns dense buffers into grey levels and converts levels between floats, bytes and 32-bit
 * integers, element by element. Most functions hand a small rule to map_pixels, which reads four
 * floats per output, or to map_each, which reads one. The pixel rules divide colour by alpha
 * because the buffer is premultiplied, and test alpha > 0 first. The grey rules differ in where
 * they round and in their factor, so one can't replace another.
 */
#include "pixels/gallery_levels.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/pixel.h"

namespace orvane {
namespace {

// One output per pixel of four floats, the pixel read as its straight-alpha record.
template <class Out, class Fn>
std::vector<Out> map_pixels(std::span<const float> rgba, Fn fn) {
    std::vector<Out> out;
    out.reserve(rgba.size() / 4);
    // Trailing floats that don't fill a whole pixel are dropped.
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) out.push_back(fn(Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}));
    return out;
}

template <class Out, class In, class Fn>
std::vector<Out> map_each(std::span<const In> in, Fn fn) {
    std::vector<Out> out;
    out.reserve(in.size());
    for (const In& v : in) out.push_back(fn(v));
    return out;
}

// round(c / a × 255), not clamped.
float straight_level(float c, float a) { return std::round(c / a * 255.f); }

float straight_sum(const Rgba& p) { return (p.r / p.a + p.g / p.a) + p.b / p.a; }

uint32_t u32_saturating(float v) {
    // The negated test sends NaN to 0 along with negatives. The upper limit is checked before the
    // cast because converting an out-of-range float is undefined; as a float the limit is 2^32, so
    // anything below it fits.
    if (!(v > 0.f)) return 0;
    return v >= 4294967295.f ? 4294967295u : uint32_t(v);
}

}  // namespace

std::vector<uint8_t> note_paper_dark_flags(std::span<const float> rgba, int64_t threshold) {
    return map_pixels<uint8_t>(rgba, [threshold](const Rgba& p) {
        double sum = 0.0;
        if (p.a > 0.f) {
            // Clamped to 0 … 255, NaN as 0.
            auto level = [&](float c) {
                const float v = straight_level(c, p.a);
                return v > 0.f ? double(std::min(v, 255.f)) : 0.0;
            };
            sum = level(p.r) + level(p.g) + level(p.b);
        }
        // Levels 100, 101, 102 sum to 303, and 100.899 floors to 100: flagged at threshold 101,
        // not at 100. White gives 254.745, so its mean is 254 and it is flagged at threshold 255.
        const int64_t mean = saturate_cast<int64_t>(std::floor(sum * 0.333));
        return uint8_t(mean < threshold ? 1 : 0);
    });
}

std::vector<float> grey_mean_333(std::span<const float> rgba) {
    return map_pixels<float>(rgba, [](const Rgba& p) {
        if (!(p.a > 0.f)) return 0.f;
        // Each channel is rounded before the sum, but the mean keeps its fraction: white gives
        // about 254.745, not 255.
        return (straight_level(p.r, p.a) + straight_level(p.g, p.a) + straight_level(p.b, p.a)) * 0.333f;
    });
}

std::vector<float> grey_mean_ceil(std::span<const float> rgba) {
    return map_pixels<float>(rgba, [](const Rgba& p) {
        if (!(p.a > 0.f)) return 0.f;
        // Levels 10, 10 and 11 give 31 / 3, which rises to 11.
        return std::ceil((straight_level(p.r, p.a) + straight_level(p.g, p.a) + straight_level(p.b, p.a)) / 3.f);
    });
}

std::vector<float> grey_mean_third(std::span<const float> rgba) {
    return map_pixels<float>(rgba, [](const Rgba& p) { return p.a > 0.f ? straight_sum(p) * 255.f / 3.f : 0.f; });
}

std::vector<float> grey_sum_85(std::span<const float> rgba) {
    // Equal to grey_mean_third in exact arithmetic, but the single multiplication can round
    // differently in the last bits.
    return map_pixels<float>(rgba, [](const Rgba& p) { return p.a > 0.f ? straight_sum(p) * 85.f : 0.f; });
}

std::vector<float> neon_grey_level(std::span<const float> rgba, float sign) {
    return map_pixels<float>(rgba, [sign](const Rgba& p) {
        // Taking off 0.001 keeps a float sum that lands just above a whole level from being lifted
        // to the next one. With a negative sign a transparent pixel comes out as 1.
        const float c = p.a > 0.f ? std::ceil(straight_sum(p) * 85.f - 0.001f) / 255.f : 0.f;
        return sign < 0.f ? 1.f - c : c;
    });
}

std::vector<float> relief_level_f32(std::span<const double> values, double offset) {
    // NaN passes through both comparisons and stays NaN here, whereas relief_level_u32 turns it
    // into 0.
    return map_each<float>(values, [offset](double v) { return float(std::min(std::max(std::floor(v + offset), 0.0), 254.0)); });
}

std::vector<uint32_t> relief_level_u32(std::span<const double> values, double offset) {
    return map_each<uint32_t>(values, [offset](double v) {
        const double l = std::min(std::max(std::floor(v - offset * 0.5), 0.0), 254.0);
        return l > 0.0 ? uint32_t(l) : 0u;  // NaN as 0
    });
}

std::vector<float> glow_edge_level(std::span<const float> a, std::span<const float> b, float gain) {
    const size_t n = std::min(a.size(), b.size());
    std::vector<float> out;
    out.reserve(n);
    // A difference of 10 at gain 2 gives floor(10.5) = 10, so 10 / 255; a difference of −10 at
    // gain 1 gives −5 / 255.
    for (size_t i = 0; i < n; ++i) out.push_back(std::min(std::floor((a[i] - b[i]) * gain * 0.5f + 0.5f) / 255.f, 1.f));
    return out;
}

std::vector<float> divide_by_square(std::span<const float> values, int32_t k) {
    // Multiplied as unsigned because signed overflow is undefined.
    const float square = float(int32_t(uint32_t(k) * uint32_t(k)));  // wraps like the 32-bit product
    return map_each<float>(values, [square](float v) { return std::floor(v / square); });
}

std::vector<float> to_unit_from_255(std::span<const float> values) {
    return map_each<float>(values, [](float v) { return v / 255.f; });
}

std::vector<float> to_255_rounded(std::span<const float> values) {
    return map_each<float>(values, [](float v) { return std::round(v * 255.f); });
}

std::vector<float> bytes_to_f32(std::span<const uint8_t> bytes) {
    return map_each<float>(bytes, [](uint8_t b) { return float(b); });
}

std::vector<uint8_t> f32_to_bytes_truncated(std::span<const float> values) {
    // The cap comes before the cast, which is undefined for values beyond a byte; 254.9 becomes
    // 254.
    return map_each<uint8_t>(values, [](float v) { return v > 0.f ? uint8_t(std::min(v, 255.f)) : uint8_t(0); });
}

std::vector<uint32_t> f32_to_u32_saturating(std::span<const float> values) {
    return map_each<uint32_t>(values, u32_saturating);
}

std::vector<float> inverse_from_u32(std::span<const uint32_t> values) {
    return map_each<float>(values, [](uint32_t v) { return 1.f - float(v) / 255.f; });
}

std::vector<uint32_t> inverse_to_u32(std::span<const float> values) {
    // Only the 32-bit range bounds the result: v above 1 gives 0, but v = −1 gives 510.
    return map_each<uint32_t>(values, [](float v) { return u32_saturating(std::round((1.f - v) * 255.f)); });
}

}  // namespace orvane
