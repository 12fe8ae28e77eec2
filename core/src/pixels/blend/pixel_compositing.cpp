/*
 * Composites one straight-alpha pixel onto another. Both blend_pixel_over functions reduce the
 * source alpha to one clamped weight and share a routine that handles zero weight and an empty
 * backdrop first, then chooses integer or float arithmetic. Integers serve pixels where both
 * alphas are below 1 and all values sit on 8-bit levels. blend_pixel_with_coverage takes its own
 * route and changes only the colour.
 */
#include "pixels/blend/pixel_compositing.h"

#include "pixels/blend/blend_formulas.h"
#include "pixels/blend/exact_8bit.h"
#include "pixels/blend/pixel_rgb.h"
#include "base/numeric.h"

namespace orvane {

namespace {

// A weight clamped to 0 … 1; NaN counts as 0 so that it leaves the pixel alone.
float unit_weight(float v) { return v != v ? 0.f : clamp01(v); }

float level(int32_t v8) { return float(v8) / 255.f; }

// Normal over a partly covered backdrop, in the integers an 8-bit engine uses.
void normal_over_exact(Rgba& dst, const Rgba& src, float s, float ra) {
    const int32_t s8 = value_8bit(s);
    const int32_t a8 = value_8bit(ra);
    // The source's share of the result alpha, on 0 … 255: s8 = 128 and a8 = 192 give 170.
    const float t = round_half_away_inline(255.f * float(s8) / float(a8));
    auto channel = [t](float d, float c) {
        const float d8 = float(value_8bit(d));
        const float c8 = float(value_8bit(c));
        // The 0.001 lifts sums that float error left just below a half, so they round up.
        return round_half_away_inline(d8 + t * (c8 - d8) / 255.f + 0.001f) / 255.f;
    };
    dst = {channel(dst.r, src.r), channel(dst.g, src.g), channel(dst.b, src.b), level(a8)};
}

// Any other mode over a partly covered backdrop: the backdrop is moved toward B by the source
// alpha, then toward the source by the share the source adds where the backdrop is empty.
void blend_over_exact(Rgba& dst, const Rgba& src, BlendMode mode, float s) {
    const Rgb b = blend_mode_result(mode, rgb_of(dst), rgb_of(src));
    const int64_t s8 = value_8bit(s);
    const int64_t d8 = value_8bit(dst.a);
    // With s8 = d8 = 128, n is 48896, a8 is 192, q (what the source adds where the backdrop is
    // empty) is 64, and k, that share of a8 on 0 … 255, is 85.
    const int64_t n = (255 - s8) * d8 + 255 * s8;
    const int64_t a8 = (2 * n + 255) / 510;
    const int64_t q = ((510 - 2 * d8) * s8 + 255) / 510;
    const int64_t k = a8 >= 1 ? (a8 + 510 * q) / (2 * a8) : 0;
    auto channel = [&](float d, float c, float blended) {
        const int64_t dv = value_8bit(d);
        const int64_t bv = value_8bit(blended);
        const int64_t m = floor_div(510 * dv + 2 * s8 * (bv - dv) + 255, 510);
        // Tiny non-zero alphas can pass as level 0, so a8 may be 0 here; k is then 0 as well,
        // which avoids the division.
        if (a8 < 1) return level(int32_t(m));
        const int64_t cv = value_8bit(c);
        return level(int32_t(floor_div(2 * (255 * m + (cv - m) * k) + 255, 510)));
    };
    dst = {channel(dst.r, src.r, b.r), channel(dst.g, src.g, b.g), channel(dst.b, src.b, b.b),
           level(int32_t(a8))};
}

void blend_over_float(Rgba& dst, const Rgba& src, BlendMode mode, float s, float ra,
                      bool colours_exact) {
    Rgb b = blend_mode_result(mode, rgb_of(dst), rgb_of(src));
    if ((s < 1.f || dst.a < 1.f) && colours_exact) b = round_to_8bit(b);
    // The three weights cover backdrop alone, source alone and their overlap, and sum to ra. With
    // both alphas 0.5 each is 0.25 and ra is 0.75, so each part counts one third.
    const float g = (1.f - s) * dst.a;
    const float t = (1.f - dst.a) * s;
    const float u = s * dst.a;
    dst = {(g * dst.r + t * src.r + u * b.r) / ra, (g * dst.g + t * src.g + u * b.g) / ra,
           (g * dst.b + t * src.b + u * b.b) / ra, ra};
}

// Composites with the effective source alpha s already clamped to 0 … 1.
void blend_over_with_alpha(Rgba& dst, const Rgba& src, BlendMode mode, float s) {
    if (s <= 0.f) return;
    // An empty backdrop has no colour to blend with, so the mode is ignored. Returning here also
    // keeps dst.a above 0 for the code below.
    if (dst.a <= 0.f) {
        dst = {src.r, src.g, src.b, s};
        return;
    }
    const float ra = s + (1.f - s) * dst.a;
    const bool colours_exact = is_8bit_exact(rgb_of(dst)) && is_8bit_exact(rgb_of(src));
    const bool partial = s < 1.f && dst.a < 1.f;
    if (partial && colours_exact && is_8bit_exact(s) && is_8bit_exact(dst.a)) {
        if (mode == BlendMode::Normal)
            normal_over_exact(dst, src, s, ra);
        else
            blend_over_exact(dst, src, mode, s);
        return;
    }
    blend_over_float(dst, src, mode, s, ra, colours_exact);
}

}  // namespace

void blend_pixel_over(Rgba& dst, const Rgba& src, BlendMode mode, float opacity) {
    blend_over_with_alpha(dst, src, mode, unit_weight(opacity * src.a));
}

void blend_pixel_over_unit(Rgba& dst, const Rgba& src, BlendMode mode) {
    blend_over_with_alpha(dst, src, mode, unit_weight(src.a));
}

// The backdrop's alpha is never written, so a fully transparent pixel stays as it is.
void blend_pixel_with_coverage(Rgba& dst, const Rgba& src, BlendMode mode, float weight) {
    const float x = unit_weight(weight * src.a);
    if (x <= 0.f || dst.a <= 0.f) return;
    Rgb b = blend_mode_result(mode, rgb_of(dst), rgb_of(src));
    // At full weight the blended colour is kept unrounded.
    if (x < 1.f && is_8bit_exact(rgb_of(dst)) && is_8bit_exact(rgb_of(src))) b = round_to_8bit(b);
    const float keep = 1.f - x;
    dst.r = keep * dst.r + x * b.r;
    dst.g = keep * dst.g + x * b.g;
    dst.b = keep * dst.b + x * b.b;
}

}  // namespace orvane
