/*
 * Turns one stroke-start colour into its dodged, burned or sponged colour. Both entry points are
 * pure functions that change r, g and b and pass the pixel's own alpha through.
 */
#include "paint/tone_dabs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

float luma(const Rgba& p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

// Midtones weigh 1 at 0.5 and 0.5 at either end; a range other than 0 or 2 counts as midtones.
float tone_weight(float v, uint8_t range) {
    if (range == 0) return 1.f - v;
    if (range == 2) return v;
    return 1.f - std::fabs(v - 0.5f);
}

// The largest and smallest channel, NaN channels left out.
float max_channel(const Rgba& p) { return std::fmax(std::fmax(p.r, p.g), p.b); }
float min_channel(const Rgba& p) { return std::fmin(std::fmin(p.r, p.g), p.b); }

}  // namespace

Rgba dodge_burn_pixel(const Rgba& o, float alpha, bool dodge, uint8_t range, bool protect_tones) {
    const float s = alpha / 2.f;
    Rgba out = o;
    if (!protect_tones) {
        // At full alpha a midtone channel of 0.5 has s = 0.5 and w = 1: Dodge gives 0.75, Burn
        // 0.25.
        for (float* c : {&out.r, &out.g, &out.b}) {
            const float w = tone_weight(*c, range);
            *c = dodge ? *c + (1.f - *c) * s * w : *c * (1.f - s * w);
        }
        return out;
    }
    const float L = luma(o);
    const float w = tone_weight(L, range);
    if (!dodge) {
        // One factor for all three channels darkens the luma and keeps their ratios.
        const float f = 1.f - s * w;
        out.r *= f, out.g *= f, out.b *= f;
        return out;
    }
    const float target = L + (1.f - L) * s * w;
    const float mx = max_channel(o);
    if (mx > 0.0001f && L > 0.0001f) {
        // Holds the brightest channel at 1 so the ratios survive: (0.8, 0.4, 0.4) asks for about
        // 1.45 at full midtone alpha, gets 1.25 and becomes (1, 0.5, 0.5).
        const float limit = 1.f / mx;
        const float k = std::isnan(limit) ? target / L : std::min(target / L, limit);
        out.r *= k, out.g *= k, out.b *= k;
    } else {
        // Near black the ratio target / L is unusable, so the luma's rise is added to each channel
        // instead.
        for (float* c : {&out.r, &out.g, &out.b}) *c = std::clamp(*c + (target - L), 0.f, 1.f);
    }
    return out;
}

Rgba sponge_pixel(const Rgba& o, float alpha, uint8_t mode, bool vibrance) {
    const float s = 0.6f * alpha;
    const float L = luma(o);
    Rgba out = o;
    if (mode != 1) {
        for (float* c : {&out.r, &out.g, &out.b}) *c = std::clamp(*c + s * (L - *c), 0.f, 1.f);
        return out;
    }
    if (!vibrance) {
        for (float* c : {&out.r, &out.g, &out.b}) *c = std::clamp(*c - s * (L - *c), 0.f, 1.f);
        return out;
    }
    // The largest push that keeps the channels within 0 … 1: with luma 0.5, a channel at 0.8
    // allows 0.2 / 0.3, about 0.67. Channels practically at the luma are skipped, as they would
    // divide by almost nothing.
    float limit = std::numeric_limits<float>::infinity();
    for (const float c : {o.r, o.g, o.b}) {
        if (c - L > 0.000001f)
            limit = std::min(limit, (1.f - c) / (c - L));
        else if (c - L < -0.000001f)
            limit = std::min(limit, c / (L - c));
    }
    const float chroma = max_channel(o) - min_channel(o);
    // A pixel with chroma 0.9 gets a tenth of the push a grey one gets.
    const float push = s * (1.f - chroma);
    const float t = std::isnan(limit) ? push : std::min(push, limit);
    for (float* c : {&out.r, &out.g, &out.b}) *c = std::clamp(*c + t * (*c - L), 0.f, 1.f);
    return out;
}

}  // namespace orvane
