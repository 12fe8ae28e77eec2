/*
 * Interpolates between two gradient stops from four values, of which p[1] and p[2] are the
 * segment's ends and the outer two only shape the tangents. A colour is carried into its method's
 * working space, run channel by channel through one of two curves, then carried back and clamped.
 * Alpha takes a separate path with its own power curves. Method 0 uses `mid` and ignores
 * `smoothness`; the other methods do the opposite.
 */
#include "pixels/gradient_interpolation.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

using Triple = std::array<float, 3>;

// Gives a at t = 0 and b at t = 1. The tangents are per unit of t, so m1 = m2 = b − a yields a
// straight line.
float hermite(float a, float b, float m1, float m2, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (2.f * t3 - 3.f * t2 + 1.f) * a + (t3 - 2.f * t2 + t) * m1 + (3.f * t2 - 2.f * t3) * b +
           (t3 - t2) * m2;
}

}  // namespace

float hermite_segment_value(const std::array<float, 4>& p, float t, float smoothness) {
    const float a = p[1], b = p[2], d = b - a;
    // For p = {0, 0, 1, 1} at smoothness 1 both tangents are 0.5, and t = 0.25 gives about 0.203
    // instead of the chord's 0.25.
    const float m1 = ((b - p[0]) * 0.5f - d) * smoothness + d;
    const float m2 = ((p[3] - a) * 0.5f - d) * smoothness + d;
    return hermite(a, b, m1, m2, t);
}

float curve_segment_value(const std::array<float, 4>& p, const GradientMidpoints& mid, float t) {
    const float a = p[1], b = p[2];
    const float h = (a + b) / 2.f;
    // The slope shared by both halves at the midpoint; each scales it by its own length so that
    // they join without a kink along those lengths.
    const float g = (b - a) / (mid.hl + mid.hr);
    if (t < 0.5f) {
        // Slope from the mean of p[0] and a up to h, scaled to this half. For p[0] = a = 0, b = 1
        // and m0 = hl = 0.5 it is 0.25; without a neighbour it is 0.7 × 0.5 = 0.35.
        const float start = mid.m0 != 0.f ? ((p[0] + a) * -0.5f + h) / (mid.m0 + mid.hl) * mid.hl : (h - a) * 0.7f;
        return hermite(a, h, start, mid.hl * g, 2.f * t);
    }
    const float end = mid.m1 != 0.f ? ((p[3] + b) * 0.5f - h) / (mid.m1 + mid.hr) * mid.hr : (b - h) * 0.7f;
    return hermite(h, b, mid.hr * g, end, 2.f * t - 1.f);
}

// The ends are sorted because std::clamp needs its lower bound first, and p1 may exceed p2.
float clamp_between_stops(float v, float p1, float p2) { return std::clamp(v, std::min(p1, p2), std::max(p1, p2)); }

float interpolate_gradient_segment(const std::array<float, 4>& p, const GradientMidpoints& mid, float t,
                                   int32_t method, float smoothness) {
    auto mapped = [&](auto&& f) {
        return std::array<float, 4>{f(p[0]), f(p[1]), f(p[2]), f(p[3])};
    };
    float v = 0.f;
    switch (method) {
        case 0: {
            const auto s = mapped([](float x) { return std::sqrt(x); });
            // The curve can dip below 0, and squaring would turn that dip into a positive alpha.
            const float r = std::max(curve_segment_value(s, mid, t), 0.f);
            v = r * r;
            break;
        }
        case 1: {
            const auto s = mapped([](float x) { return std::pow(x, 0.73333335f); });
            const float r = std::max(hermite_segment_value(s, t, smoothness), 0.f);
            v = r * r;
            break;
        }
        case 2: {
            const auto s = mapped([](float x) { return std::pow(x, 2.2f); });
            // A negative base with a fractional power would give NaN, hence the floor at 0 first.
            v = std::pow(std::max(hermite_segment_value(s, t, smoothness), 0.f), 0.6666667f);
            break;
        }
        default: v = hermite_segment_value(p, t, smoothness); break;
    }
    return std::clamp(v, 0.f, 1.f);
}

Rgba interpolate_gradient_color(const std::array<Rgba, 4>& stops, const GradientMidpoints& mid, float t,
                                int32_t method, float smoothness) {
    std::array<Triple, 4> c;
    for (size_t i = 0; i < 4; ++i) {
        const Triple rgb{stops[i].r, stops[i].g, stops[i].b};
        if (method == 0 || method == 1)
            c[i] = srgb_to_oklab(rgb);
        else if (method == 2)
            c[i] = {srgb_to_linear(rgb[0]), srgb_to_linear(rgb[1]), srgb_to_linear(rgb[2])};
        else
            c[i] = rgb;
    }
    Triple out;
    for (size_t k = 0; k < 3; ++k) {
        const std::array<float, 4> p{c[0][k], c[1][k], c[2][k], c[3][k]};
        float v = method == 0 ? curve_segment_value(p, mid, t) : hermite_segment_value(p, t, smoothness);
        // Stops 1, 0.2, 0.2, 1 at smoothness 1 dip to 0.1 halfway, which this brings back to 0.2.
        // Method 2 may overshoot its stops and is limited only by the final clamp.
        if (method != 2) v = clamp_between_stops(v, p[1], p[2]);
        out[k] = v;
    }
    if (method == 0 || method == 1)
        out = oklab_to_srgb(out);
    else if (method == 2)
        out = {linear_to_srgb(out[0]), linear_to_srgb(out[1]), linear_to_srgb(out[2])};
    const float alpha =
        interpolate_gradient_segment({stops[0].a, stops[1].a, stops[2].a, stops[3].a}, mid, t, method, smoothness);
    return {clamp01(out[0]), clamp01(out[1]), clamp01(out[2]), alpha};
}

}  // namespace orvane
