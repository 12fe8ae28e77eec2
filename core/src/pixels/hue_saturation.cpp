/*
 * Adjusts the hue, lightness and saturation of one pixel, and converts between RGB, HSL and HSV
 * with hue measured in whole turns. hue_saturation_pixel applies h, k, c and s in that order, each
 * step working on the channels the last one left, so reordering them changes the result. The
 * saturation step works in whole levels when the channels are on the 8-bit grid at that point, and
 * in floats otherwise.
 */
#include "pixels/hue_saturation.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/channel_rules.h"

namespace orvane {
namespace {

float wrap_unit(float t) {
    float w = std::fmod(t, 1.f);
    // fmod keeps the sign of its input, so −0.25 needs the 1 added to become 0.75.
    if (w < 0.f) w += 1.f;
    return w;
}

// Rises from p to q over the first sixth of a turn, holds q until a half, and falls back to p by
// two thirds. hsl_to_rgb reads this one curve at three points a third of a turn apart.
float hue_channel(float p, float q, float t) {
    t = wrap_unit(t);
    if (t < 1.f / 6.f) return p + (q - p) * 6.f * t;
    if (t < 0.5f) return q;
    if (t < 2.f / 3.f) return p + (q - p) * (2.f / 3.f - t) * 6.f;
    return p;
}

// The saturation step on whole levels (the channels are on the 8-bit grid).
void saturate_levels(float* c, float s) {
    double x[3];
    for (int i = 0; i < 3; ++i) x[i] = double(to_8bit_level(c[i]));
    const double mx = std::max({x[0], x[1], x[2]}), mn = std::min({x[0], x[1], x[2]});
    if (!(mx - mn > 0.0)) return;
    const double i_sum = mx + mn, j = double(s) * (mx - mn);
    double k, l;
    if (s > 1.f) {
        // The new spread is capped so that neither end leaves 0 … 255. Levels 200 and 100 at s = 3
        // ask for 300 but get 510 − 300 = 210, hence 255 and 45.
        const double n = std::min({510.0 - i_sum, std::floor(j + 0.5), i_sum});
        k = std::floor((i_sum + n) / 2.0);
        l = k - n;
    } else {
        // Levels 200 and 100 at s = 0.5 give 175 and 125. The 1e-9 lifts results that floating
        // point leaves just under a whole number.
        k = std::floor(i_sum / 2.0 + j / 2.0 + 0.125 + 1e-9);
        l = std::floor(i_sum / 2.0 - j / 2.0 + 0.25 + 1e-9);
    }
    for (int i = 0; i < 3; ++i) c[i] = hsl_channel_remap(x[i], mx, mn, k, l, mx - mn);
}

void saturate_float(float* c, float s) {
    const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    const float m = (mx + mn) * 0.5f;
    const float sat = (mx - mn) / (m < 0.5f ? mx + mn : 2.f - mx - mn);
    float f = s;
    // At 1 / sat the colour is fully saturated, and a larger factor would leave 0 … 1: for 0.6 and
    // 0.4, sat is 0.2, so the factor stops at 5. The caller ensures a spread above 0, without
    // which sat couldn't be inverted.
    if (s > 1.f && s >= 1.f / sat) f = 1.f / sat;
    for (int i = 0; i < 3; ++i) c[i] = m + (c[i] - m) * f;
}

}  // namespace

Rgb3 hsl_to_rgb(float hue, float saturation, float lightness) {
    if (saturation <= 0.f) return {lightness, lightness, lightness};
    const float l = lightness, s = saturation;
    const float q = l < 0.5f ? l * (1.f + s) : l + s - l * s;
    const float p = 2.f * l - q;
    return {hue_channel(p, q, hue + 1.f / 3.f), hue_channel(p, q, hue), hue_channel(p, q, hue - 1.f / 3.f)};
}

Rgb3 rgb_to_hsv(float r, float g, float b) {
    const float v = std::max({r, g, b});
    const float d = v - std::min({r, g, b});
    if (!(d > 0.f)) return {0.f, 0.f, v};
    float h;
    if (r == v) {
        // Negative when blue exceeds green: (1, 0, 0.5) gives −0.5, which becomes 5.5 sixths.
        h = std::fmod((g - b) / d, 6.f);
        if (h < 0.f) h += 6.f;
    } else if (g == v) {
        h = (b - r) / d + 2.f;
    } else {
        h = (r - g) / d + 4.f;
    }
    return {h / 6.f, d / v, v};
}

Rgb3 hsv_to_rgb(float hue, float saturation, float value) {
    // The whole part picks the sixth of the circle and the rest the position in it: hue 0.25 gives
    // 1.5, so case 1 with f = 0.5, and at full saturation and value (0.5, 1, 0).
    const float f6 = wrap_unit(hue) * 6.f;
    const float i = std::floor(f6);
    const float f = f6 - i;
    const float v = value, p = v * (1.f - saturation), q = v * (1.f - saturation * f),
                t = v * (1.f - saturation * (1.f - f));
    switch (int(i)) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

Rgba hue_saturation_pixel(const Rgba& in, float h, float k, float c, float s) {
    float x[3] = {in.r, in.g, in.b};
    {
        const float mx = std::max({x[0], x[1], x[2]}), mn = std::min({x[0], x[1], x[2]});
        const float d = mx - mn, l = (mx + mn) * 0.5f;
        float hue = 0.f, sat = 0.f;
        if (!(d < 0.000001f)) {
            sat = l <= 0.5f ? d / (mx + mn) : d / (2.f - mx - mn);
            if (x[0] == mx)
                hue = (x[1] - x[2]) / d + (x[1] < x[2] ? 6.f : 0.f);
            else if (x[1] == mx)
                hue = (x[2] - x[0]) / d + 2.f;
            else
                hue = (x[0] - x[1]) / d + 4.f;
            hue /= 6.f;
        }
        // Without a shift the round trip through HSL is skipped, as its rounding could move
        // channels off the 8-bit grid and change the saturation path taken below.
        if (h != 0.f) {
            const Rgb3 rgb = hsl_to_rgb(hue + h, sat, l);
            for (int i = 0; i < 3; ++i) x[i] = rgb[size_t(i)];
        }
    }
    if (k != 0.f) {
        const float mx = std::max({x[0], x[1], x[2]}), mn = std::min({x[0], x[1], x[2]});
        // Positive k pulls channels toward the largest, negative k toward the smallest: (0.8, 0.5,
        // 0.2) becomes (0.8, 0.65, 0.5) at 0.5 and (0.5, 0.35, 0.2) at −0.5.
        for (float& v : x) v = k > 0.f ? v + (mx - v) * k : v + (v - mn) * k;
    }
    if (c > 0.f)
        for (float& v : x) v = v + (1.f - v) * c;
    else if (c < 0.f)
        for (float& v : x) v = v * (1.f + c);
    if (s != 1.f && std::max({x[0], x[1], x[2]}) - std::min({x[0], x[1], x[2]}) > 0.f) {
        if (rgb_on_8bit_grid(x))
            saturate_levels(x, s);
        else
            saturate_float(x, s);
    }
    return {clamp01(x[0]), clamp01(x[1]), clamp01(x[2]), in.a};
}

float saturation_factor_from_percent(float p) {
    const double d = std::round(100.0 * double(p));
    double e;
    // The cap at 254 keeps the divisor at least 1. p = 0.5 gives floor(65280 / 128) = 510, a
    // factor of about 1.99, and p = 1 gives 255; below, p = −0.5 gives 0.5 and p = 0 exactly 1.
    if (d > 0.0)
        e = std::floor(65280.0 / (255.0 - std::min(std::floor(d * 2.55 * 255.0 / 256.0), 254.0)));
    else
        e = 256.0 - std::floor(-2.56 * d);
    return float(e / 256.0);
}

}  // namespace orvane
