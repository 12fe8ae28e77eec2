/*
 * Each mode here takes hue, saturation and luminosity from one or other of two colours.
 * blend_nonseparable picks one path for the whole colour: integer luma when all six channels sit
 * on 8-bit levels, float lum otherwise. On both paths Hue and Saturation first go through
 * set_saturation, then every mode shifts the colour to its target luminosity and clip_around pulls
 * overshooting channels back.
 */
#include "pixels/blend/blend_nonseparable.h"

#include <algorithm>

#include "pixels/blend/exact_8bit.h"

namespace orvane {

namespace {

// The weights sum to 1, so adding delta to all three channels moves the luminosity by delta; the
// shifts below rely on this.
float lum(const Rgb& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

float max_of(const Rgb& c) { return std::max({c.r, c.g, c.b}); }
float min_of(const Rgb& c) { return std::min({c.r, c.g, c.b}); }
float sat(const Rgb& c) { return max_of(c) - min_of(c); }

Rgb shifted(const Rgb& c, float delta) { return {c.r + delta, c.g + delta, c.b + delta}; }

// Pulls the channels of c toward `centre` until they fit in 0 … 1; `lowest` and `highest`
// are c's extremes before either step.
Rgb clip_around(Rgb c, float centre, float lowest, float highest) {
    // With centre 0.2 and lowest -0.2 the span is 0.4, and the lowest channel lands on 0.2 - 0.4 ·
    // 0.2 / 0.4 = 0. A centre of at least 0 keeps the span positive.
    if (lowest < 0.f) {
        const float span = centre - lowest;
        c.r = centre + (c.r - centre) * centre / span;
        c.g = centre + (c.g - centre) * centre / span;
        c.b = centre + (c.b - centre) * centre / span;
    }
    if (highest > 1.f) {
        const float room = 1.f - centre;
        const float span = highest - centre;
        c.r = centre + (c.r - centre) * room / span;
        c.g = centre + (c.g - centre) * room / span;
        c.b = centre + (c.b - centre) * room / span;
    }
    return c;
}

bool in_unit_range(float v) { return v >= 0.f && v <= 1.f; }

}  // namespace

Rgb set_saturation(const Rgb& c, float s) {
    const float hi = max_of(c);
    const float lo = min_of(c);
    // Equal extremes would make the division below 0 / 0.
    if (!(hi > lo)) return {0.f, 0.f, 0.f};
    // Tied channels take the same branch, so ties cannot split them apart.
    auto channel = [&](float v) {
        // For (0.2, 0.5, 0.8) and s = 0.3 the result is (0, 0.15, 0.3); the extremes are returned
        // directly, free of rounding error.
        if (v == hi) return s;
        if (v == lo) return 0.f;
        return (v - lo) * s / (hi - lo);
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

Rgb set_luminosity_float(const Rgb& c, float l) {
    const Rgb moved = shifted(c, l - lum(c));
    return clip_around(moved, lum(moved), min_of(moved), max_of(moved));
}

Rgb set_luminosity_exact(const Rgb& c, float l) {
    const float current = float(luma_8bit(c)) / 255.f;
    const Rgb moved = shifted(c, l - current);
    // A colour that already fits leaves here, so the one-level raise below touches clipped colours
    // only.
    if (in_unit_range(moved.r) && in_unit_range(moved.g) && in_unit_range(moved.b)) return moved;
    Rgb out = clip_around(moved, l, min_of(moved), max_of(moved));
    // The small margin keeps a channel that misses l merely by float error from being raised a
    // whole level.
    const float below = l - 0.000001f;
    const float level = 1.f / 255.f;
    if (out.r < below) out.r += level;
    if (out.g < below) out.g += level;
    if (out.b < below) out.b += level;
    return out;
}

Rgb set_luminosity_clip(const Rgb& c, float l) {
    if (is_8bit_exact(l)) return set_luminosity_exact(round_to_8bit(c), l);
    return set_luminosity_float(c, l);
}

Rgb blend_nonseparable(BlendMode mode, const Rgb& backdrop, const Rgb& source) {
    const Rgb& d = backdrop;
    const Rgb& s = source;
    if (is_8bit_exact(d) && is_8bit_exact(s)) {
        const float target_d = float(luma_8bit(d)) / 255.f;
        switch (mode) {
            case BlendMode::Hue:
                // Rescaling the saturation leaves the 8-bit levels, so the colour is rounded back
                // before its integer luma is taken.
                return set_luminosity_exact(round_to_8bit(set_saturation(s, sat(d))), target_d);
            case BlendMode::Saturation:
                return set_luminosity_exact(round_to_8bit(set_saturation(d, sat(s))), target_d);
            case BlendMode::Color: return set_luminosity_exact(s, target_d);
            case BlendMode::Luminosity:
                return set_luminosity_exact(d, float(luma_8bit(s)) / 255.f);
            default: return s;
        }
    }
    switch (mode) {
        case BlendMode::Hue: return set_luminosity_float(set_saturation(s, sat(d)), lum(d));
        case BlendMode::Saturation: return set_luminosity_float(set_saturation(d, sat(s)), lum(d));
        case BlendMode::Color: return set_luminosity_float(s, lum(d));
        case BlendMode::Luminosity: return set_luminosity_float(d, lum(s));
        default: return s;
    }
}

}  // namespace orvane
