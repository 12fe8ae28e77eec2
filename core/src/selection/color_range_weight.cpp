/*
 * Gives a pixel a weight from 0 to 1 by one of three measures, picked by the spec's kind: distance
 * from a box of rounded Lab values, how far one channel stands out from the other two, or the luma
 * level against tonal limits. A spec is built first, from one colour or several samples, and the
 * weight functions then read it unchanged for each pixel. Box distances are counted in whole Lab
 * steps, families and tones in floats.
 */
#include "selection/color_range_weight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

// C++ integer division cuts toward zero, so an inexact negative quotient is lowered by one: -7 / 2
// gives -3 and becomes -4. Lab a and b can be negative, hence the need.
int32_t floor_div(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// floor(v + 0.5) as a saturating conversion; not-a-number gives 0.
int32_t round_saturating(float v) {
    if (std::isnan(v)) return 0;
    const float f = std::floor(v + 0.5f);
    // The bound is 2^31, which a float holds exactly, unlike the greatest int32_t. Casting a float
    // outside the range is undefined, so both tests come before the cast.
    if (f >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.f) return std::numeric_limits<int32_t>::min();
    return int32_t(f);
}

// NaN fails the comparison and becomes 0.
float unit(float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; }

// 1 inside lo … hi, then an S-shaped drop to 0 at half_width steps outside. With lo = hi = 100 and
// half_width 40 the half point is 20 away: c = 110 gives t = 0.25 and 0.875, c = 130 gives 0.125.
float channel_falloff(int32_t c, int32_t lo, int32_t hi, int32_t half_width) {
    const int32_t d = std::clamp(c, lo, hi);
    if (c == d) return 1.f;
    const int32_t dist = std::abs(c - d);
    if (dist >= half_width) return 0.f;
    const int32_t s = c < d ? -1 : 1;
    // An odd width puts the half point at different distances on the two sides: for width 5 it is
    // 3 below the box and 2 above. Widths 0 and 1 have already returned, so neither divisor below
    // is zero.
    const int32_t half = std::abs(floor_div(2 * d + s * half_width, 2) - d);
    if (dist <= half) {
        const float t = 0.5f * float(dist) / float(half);
        return 1.f - 2.f * t * t;
    }
    const float t = 0.5f * float(half_width - dist) / float(half_width - half);
    return 2.f * t * t;
}

// Families 1 … 6: the channel that must stand out and whether it must be the greatest.
struct Family {
    int channel;
    bool greatest;
};
constexpr Family kFamilies[6] = {{0, true}, {2, false}, {1, true}, {0, false}, {2, true}, {1, false}};

// Needs kind 1 … 6, as it indexes the table. For (1, 0.5, 0.2) Reds gives (2 - 1) × (1 - 0.5) =
// 0.5 and Yellows, where blue must be least, gives 0.5 - 0.2 = 0.3. A tie for the extreme gives 0.
float family_weight(uint32_t kind, float r, float g, float b) {
    const float c[3] = {r, g, b};
    const Family f = kFamilies[kind - 1];
    const float own = c[f.channel], o1 = c[(f.channel + 1) % 3], o2 = c[(f.channel + 2) % 3];
    const float M = std::max({r, g, b}), N = std::min({r, g, b});
    const float mid = r + g + b - M - N;
    if (f.greatest) return (own > o1 && own > o2) ? (2.f - M) * (M - mid) : 0.f;
    return (own < o1 && own < o2) ? (2.f - M) * (mid - N) : 0.f;
}

// 2 × floor(span × fuzziness × 0.5 + 0.0001): the width of a tonal edge.
float tone_width(float span, float fuzziness) { return 2.f * std::floor(span * fuzziness * 0.5f + 0.0001f); }

float tone_weight(uint32_t kind, const ToneLimits& t, float r, float g, float b) {
    const float Y = std::floor((0.3f * r + 0.59f * g + 0.11f * b) * 255.f + 0.5f);
    if (kind == kRangeHighlights) {
        // With the defaults h = 190 and w = 38: level 171 weighs 0.5, and 152 or less weighs 0. A
        // zero width becomes a hard threshold instead of a division by zero.
        const float h = t.highlights, w = tone_width(h, t.tone_fuzziness);
        if (w <= 0.f) return Y >= h ? 1.f : 0.f;
        return color_range_curve((h - Y) / w);
    }
    if (kind == kRangeShadows) {
        const float h = t.shadows, w = tone_width(255.f - h, t.tone_fuzziness);
        if (w <= 0.f) return Y <= h ? 1.f : 0.f;
        return color_range_curve((Y - h) / w);
    }
    const float lo = t.midtones_low, hi = t.midtones_high;
    // The narrower of the two outer spans sets one width for both edges; the defaults give 42, so
    // level 84 weighs 0.5.
    const float w = tone_width(std::min(lo, 255.f - hi), t.midtones_fuzziness);
    if (w <= 0.f) return (lo <= Y && Y <= hi) ? 1.f : 0.f;
    return std::min(color_range_curve((lo - Y) / w), color_range_curve((Y - hi) / w));
}

}  // namespace

RoundedLab rounded_lab_of_color(float r, float g, float b) {
    const Rgb3 lab = srgb_to_lab(unit(r), unit(g), unit(b));
    return {round_saturating(lab[0] * 2.55f), round_saturating(lab[1]), round_saturating(lab[2])};
}

float color_range_curve(float x) {
    if (x <= 0.f) return 1.f;
    if (x >= 1.f) return 0.f;
    if (x <= 0.5f) return 1.f - 2.f * x * x;
    return 2.f * (1.f - x) * (1.f - x);
}

ColorRangeSpec color_range_around(float fuzziness, const RoundedLab& lab) {
    return ColorRangeSpec{round_saturating(fuzziness), round_saturating(fuzziness / 3.f), lab, lab};
}

ColorRangeSpec color_range_spec(uint32_t kind, float fuzziness, const Rgb& colour, const ToneLimits& tone) {
    ColorRangeSpec spec = color_range_around(fuzziness, rounded_lab_of_color(colour.r, colour.g, colour.b));
    spec.kind = kind;
    spec.tone = tone;
    return spec;
}

// Reads colours[0] unchecked, so the list must not be empty. Starting from a real colour lets the
// loop only widen the box.
ColorRangeSpec color_range_box_from_samples(float fuzziness, const std::vector<Rgb>& colours) {
    ColorRangeSpec spec = color_range_around(fuzziness, rounded_lab_of_color(colours[0].r, colours[0].g, colours[0].b));
    for (const Rgb& c : colours) {
        const RoundedLab lab = rounded_lab_of_color(c.r, c.g, c.b);
        for (size_t i = 0; i < 3; ++i) {
            spec.low[i] = std::min(spec.low[i], lab[i]);
            spec.high[i] = std::max(spec.high[i], lab[i]);
        }
    }
    return spec;
}

std::vector<ColorRangeSpec> build_lab_sample_records(float fuzziness, const std::vector<ColorRangeSample>& samples) {
    std::vector<ColorRangeSpec> specs;
    specs.reserve(samples.size());
    for (const ColorRangeSample& s : samples) specs.push_back(color_range_around(fuzziness, rounded_lab_of_color(s.r, s.g, s.b)));
    return specs;
}

void prepend_color_sample(std::vector<ColorRangeSample>& samples, const ColorRangeSample& sample) {
    samples.insert(samples.begin(), sample);
}

// Taking the minimum means one channel out of reach is enough for weight 0.
float lab_box_falloff(const ColorRangeSpec& spec, const RoundedLab& lab) {
    float w = channel_falloff(lab[0], spec.low[0], spec.high[0], spec.fuzz_l);
    for (size_t c = 1; c < 3; ++c) w = std::min(w, channel_falloff(lab[c], spec.low[c], spec.high[c], spec.fuzz_ab));
    return w;
}

float color_range_weight(const ColorRangeSpec& spec, const Rgba& pixel) {
    const float r = unit(pixel.r), g = unit(pixel.g), b = unit(pixel.b);
    if (spec.kind >= kRangeReds && spec.kind <= kRangeMagentas) return family_weight(spec.kind, r, g, b);
    if (spec.kind >= kRangeHighlights && spec.kind <= kRangeShadows) return tone_weight(spec.kind, spec.tone, r, g, b);
    return lab_box_falloff(spec, rounded_lab_of_color(r, g, b));
}

}  // namespace orvane
