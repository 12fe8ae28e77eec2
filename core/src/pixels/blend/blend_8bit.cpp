/*
 * Blends channel values in integers, with the rounding built into each division.
 * blend_channel_8bit clamps both inputs before choosing a helper, and the helpers depend on that
 * range: a negative numerator would round the other way. Modes without an integer form go through
 * blend_channel_float and are rounded afterwards.
 */
#include "pixels/blend/blend_8bit.h"

#include <algorithm>
#include <cmath>

#include "pixels/blend/blend_formulas.h"
#include "pixels/blend/exact_8bit.h"
#include "base/numeric.h"

namespace orvane {

namespace {

// Both take a backdrop a and an effective source 0 … 255; all divisions are of
// non-negative numbers.
int32_t color_burn_8(int32_t a, int32_t x) {
    // White stays white even under a zero source, so this test precedes the one that guards the
    // division. Half the divisor is added to round: a = 200, x = 128 gives 255 − 14089 / 128 =
    // 145.
    if (a == 255) return 255;
    if (x == 0) return 0;
    return std::max(0, 255 - ((255 - a) * 255 + x / 2) / x);
}

int32_t color_dodge_8(int32_t a, int32_t x) {
    // Black stays black even at x = 255, where the divisor would be zero.
    if (a == 0) return 0;
    if (x == 255) return 255;
    return std::min(255, (255 * a + (255 - x) / 2) / (255 - x));
}

int32_t soft_light_8(int32_t a, int32_t x) {
    if (x < 128) {
        // Adding 255, half of 510, rounds to nearest. For a = 100, x = 64: q = 61, then 100 −
        // 15749 / 510 = 70.
        const int32_t q = (2 * a * (255 - a) + 255) / 510;
        return a - ((510 - 4 * x) * q + 255) / 510;
    }
    const int32_t g = soft_light_lifted_8bit(a);
    return a + ((g - a) * (4 * x - 512) + 255) / 510;
}

int32_t hard_light_8(int32_t a, int32_t x) {
    if (x < 128) return (4 * a * x + 255) / 510;
    // The 511 makes x = 128 neutral: a = 100 gives 255 − 79305 / 510 = 100.
    return 255 - ((510 - 2 * a) * (511 - 2 * x) + 255) / 510;
}

int32_t vivid_light_8(int32_t a, int32_t x) {
    if (x == 0) return 0;
    // Stretches the lower half of the source over the full range: 64 becomes 128, 127 becomes 253.
    if (x < 128) return color_burn_8(a, (510 * x + 128) / 256);
    if (a == 0) return 0;
    if (x == 255) return 255;
    // Stretches the upper half: 128 becomes 0, 254 becomes 253. x = 255 would give 255 and a zero
    // divisor, hence the earlier return.
    const int32_t t = (510 * x - 65153) / 254;
    const int32_t e = 255 - t;
    return std::min(255, (255 * a + e / 2) / e);
}

int32_t pin_light_8(int32_t a, int32_t x) {
    if (x < 128) return std::min(a, (510 * x + 128) / 256);
    return std::max(a, (510 * x - 65153) / 254);
}

int32_t hard_mix_8(int32_t a, int32_t x) {
    if (a + x > 255) return 255;
    // A sum of exactly 255 is settled by the backdrop: 128 + 127 gives 255, 127 + 128 gives 0.
    if (a + x == 255 && a >= 128) return 255;
    return 0;
}

}  // namespace

int32_t soft_light_lifted_8bit(int32_t a) {
    const double d = double(a) / 255.0;
    // Both pieces give 0.5 at d = 0.25, so the curve has no jump.
    const double lifted = d <= 0.25 ? ((16.0 * d - 12.0) * d + 4.0) * d : std::sqrt(d);
    return round_to_i32(255.0 * lifted);
}

int32_t blend_channel_8bit(BlendMode mode, int32_t a, int32_t x) {
    // The formulas are defined on 8-bit values; anything else is brought onto the range.
    a = std::clamp(a, 0, 255);
    x = std::clamp(x, 0, 255);
    switch (mode) {
        case BlendMode::ColorBurn: return color_burn_8(a, x);
        case BlendMode::ColorDodge: return color_dodge_8(a, x);
        case BlendMode::SoftLight: return soft_light_8(a, x);
        case BlendMode::HardLight: return hard_light_8(a, x);
        case BlendMode::VividLight: return vivid_light_8(a, x);
        // Subtracting 256 makes x = 128 leave the backdrop unchanged.
        case BlendMode::LinearLight: return std::clamp(a + 2 * x - 256, 0, 255);
        case BlendMode::PinLight: return pin_light_8(a, x);
        case BlendMode::HardMix: return hard_mix_8(a, x);
        // The product is rounded before doubling: a = 255, x = 100 gives 355 − 2 · 100 = 155.
        case BlendMode::Exclusion: return a + x - 2 * ((2 * a * x + 255) / 510);
        default:
            return round_to_i32(
                double(255.f * blend_channel_float(mode, float(a) / 255.f, float(x) / 255.f)));
    }
}

Rgb blend_channels_8bit(BlendMode mode, const Rgb& backdrop, const Rgb& source) {
    auto channel = [mode](float d, float s) {
        return float(blend_channel_8bit(mode, value_8bit(d), value_8bit(s))) / 255.f;
    };
    return {channel(backdrop.r, source.r), channel(backdrop.g, source.g),
            channel(backdrop.b, source.b)};
}

}  // namespace orvane
