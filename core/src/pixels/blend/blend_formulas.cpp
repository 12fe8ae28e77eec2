/*
 * Picks the arithmetic for a mode and computes the blended colour. blend_mode_result sends modes
 * with an integer form to blend_channels_8bit when both colours are exact 8-bit values, and to
 * float otherwise; whole-colour modes have their own routes, and the remaining ones run per
 * channel. The dependency goes both ways, since blend_channel_8bit falls back on
 * blend_channel_float for modes it has no integer form for.
 */
#include "pixels/blend/blend_formulas.h"

#include <algorithm>
#include <cmath>

#include "pixels/blend/blend_8bit.h"
#include "pixels/blend/blend_nonseparable.h"
#include "pixels/blend/exact_8bit.h"
#include "base/numeric.h"

namespace orvane {

namespace {

// std::min(d, c) and std::max(d, c) both return d when c is NaN, as the modes require.
float color_burn(float d, float c) {
    // The order decides white over black: a full backdrop wins over a zero source. Past both tests
    // c is above zero, so the division holds; d = 0.5, c = 0.8 gives 1 − 0.625 = 0.375.
    if (d >= 1.f) return 1.f;
    if (c <= 0.f) return 0.f;
    return 1.f - std::min(1.f, (1.f - d) / c);
}

float color_dodge(float d, float c) {
    // A black backdrop wins over a full source, and c = 1 never reaches the division. d = 0.25, c
    // = 0.5 gives 0.5.
    if (d <= 0.f) return 0.f;
    if (c >= 1.f) return 1.f;
    return std::min(1.f, d / (1.f - c));
}

float soft_light_lift(float d) {
    return d <= 0.25f ? ((16.f * d - 12.f) * d + 4.f) * d : std::sqrt(d);
}

// Must list the same modes as the integer cases of blend_channel_8bit: one left out here would be
// computed in float even for exact 8-bit colours.
bool has_8bit_form(BlendMode mode) {
    switch (mode) {
        case BlendMode::ColorBurn:
        case BlendMode::ColorDodge:
        case BlendMode::SoftLight:
        case BlendMode::HardLight:
        case BlendMode::VividLight:
        case BlendMode::LinearLight:
        case BlendMode::PinLight:
        case BlendMode::HardMix:
        case BlendMode::Exclusion:
            return true;
        default:
            return false;
    }
}

// Darker Color and Lighter Color pick one whole colour by lightness; equal lightness keeps
// the backdrop.
Rgb luma_choice(BlendMode mode, const Rgb& d, const Rgb& s) {
    bool source_wins;
    // Exact colours are compared by integer lightness, so two that come to the same whole number
    // tie, even where their float sums would differ.
    if (is_8bit_exact(d) && is_8bit_exact(s)) {
        const int32_t lb = luma_8bit(d);
        const int32_t ls = luma_8bit(s);
        source_wins = mode == BlendMode::DarkerColor ? ls < lb : ls > lb;
    } else {
        const float lb = 0.299f * d.r + 0.587f * d.g + 0.114f * d.b;
        const float ls = 0.299f * s.r + 0.587f * s.g + 0.114f * s.b;
        source_wins = mode == BlendMode::DarkerColor ? ls < lb : ls > lb;
    }
    return source_wins ? s : d;
}

Rgb per_channel_float(BlendMode mode, const Rgb& d, const Rgb& s) {
    return {blend_channel_float(mode, d.r, s.r), blend_channel_float(mode, d.g, s.g),
            blend_channel_float(mode, d.b, s.b)};
}

}  // namespace

float blend_channel_float(BlendMode mode, float d, float c) {
    switch (mode) {
        case BlendMode::Darken: return std::min(d, c);
        case BlendMode::Multiply: return d * c;
        case BlendMode::ColorBurn: return color_burn(d, c);
        case BlendMode::LinearBurn: return clamp01(d + c - 1.f);
        case BlendMode::Lighten: return std::max(d, c);
        // Like Multiply and Exclusion, this stays within 0 … 1 for inputs in that range and needs
        // no clamp, unlike the plain sums and differences.
        case BlendMode::Screen: return d + c - d * c;
        case BlendMode::ColorDodge: return color_dodge(d, c);
        case BlendMode::LinearDodge: return clamp01(d + c);
        // Hard Light with the two inputs exchanged: the backdrop chooses between multiplying and
        // screening. d = 0.75, c = 0.5 gives e = 0.5 and 0.75.
        case BlendMode::Overlay: {
            if (d <= 0.5f) return d * (2.f * c);
            const float e = 2.f * d - 1.f;
            return c + e - e * c;
        }
        case BlendMode::SoftLight:
            // Both branches return d at c = 0.5. Below that the backdrop darkens: d = 0.5, c =
            // 0.25 gives 0.5 − 0.5 · 0.25 = 0.375.
            if (c <= 0.5f) return d - (1.f - d) * ((1.f - 2.f * c) * d);
            return d + (2.f * c - 1.f) * (soft_light_lift(d) - d);
        case BlendMode::HardLight: {
            if (c <= 0.5f) return (2.f * d) * c;
            const float e = 2.f * c - 1.f;
            return d + e - e * d;
        }
        case BlendMode::VividLight:
            // Each half of the source is stretched to 0 … 1: c = 0.25 burns with 0.5, c = 0.75
            // dodges with 0.5.
            if (c <= 0.5f) return color_burn(d, 2.f * c);
            return color_dodge(d, 2.f * (c - 0.5f));
        case BlendMode::LinearLight: return clamp01(d + 2.f * c - 1.f);
        case BlendMode::PinLight:
            // The lower half of the source can only darken the backdrop, the upper half only
            // lighten it.
            if (c <= 0.5f) return std::min(d, 2.f * c);
            return std::max(d, 2.f * c - 1.f);
        // A sum of exactly 1 gives 1 whatever the backdrop, while hard_mix_8 splits that tie.
        case BlendMode::HardMix: return d + c >= 1.f ? 1.f : 0.f;
        case BlendMode::Difference: return std::fabs(d - c);
        case BlendMode::Exclusion: return d + c - 2.f * d * c;
        case BlendMode::Subtract: return clamp01(d - c);
        case BlendMode::Divide:
            // Tested first, so zero over zero is black; another backdrop over a zero source is
            // white.
            if (d <= 0.f) return 0.f;
            if (c <= 0.f) return 1.f;
            return std::min(1.f, d / c);
        default: return c;
    }
}

Rgb blend_mode_result(BlendMode mode, const Rgb& backdrop, const Rgb& source) {
    if (has_8bit_form(mode)) {
        // One colour off the 8-bit steps sends the whole pixel through float, all three channels
        // alike.
        if (is_8bit_exact(backdrop) && is_8bit_exact(source))
            return blend_channels_8bit(mode, backdrop, source);
        return per_channel_float(mode, backdrop, source);
    }
    switch (mode) {
        case BlendMode::DarkerColor:
        case BlendMode::LighterColor: return luma_choice(mode, backdrop, source);
        case BlendMode::Hue:
        case BlendMode::Saturation:
        case BlendMode::Color:
        case BlendMode::Luminosity: return blend_nonseparable(mode, backdrop, source);
        default: return per_channel_float(mode, backdrop, source);
    }
}

}  // namespace orvane
