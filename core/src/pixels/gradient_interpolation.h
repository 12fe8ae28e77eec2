#pragma once
// The colour and the opacity between two gradient stops, in one of four interpolation
// methods: 0 OKLab with the midpoint curve, 1 OKLab Hermite, 2 linear-light Hermite,
// 3 Hermite on the stored sRGB values.
#include <array>
#include <cstdint>

#include "pixels/pixel.h"

namespace orvane {

// The lengths the midpoint method uses for its tangents: hl and hr the parts of the
// segment before and after its midpoint, m0 and m1 the neighbouring segments' lengths
// (0 when there is no neighbour).
struct GradientMidpoints {
    float m0 = 0.f;
    float hl = 0.5f;
    float hr = 0.5f;
    float m1 = 0.f;
};

// The cubic Hermite through P1 … P2 with tangents blended from the chord (smoothness 0)
// to Catmull-Rom (smoothness 1).
float hermite_segment_value(const std::array<float, 4>& p, float t, float smoothness);
// The two-half Hermite through the segment's midpoint value (method 0's channel rule).
float curve_segment_value(const std::array<float, 4>& p, const GradientMidpoints& mid, float t);
// v clamped into the closed range spanned by p1 and p2.
float clamp_between_stops(float v, float p1, float p2);

// One scalar channel (alpha) of a segment at t, in 0 … 1.
float interpolate_gradient_segment(const std::array<float, 4>& p, const GradientMidpoints& mid, float t,
                                   int32_t method, float smoothness);

// The colour of the segment from stops[1] to stops[2] at t (RGB clamped to 0 … 1); its
// alpha is interpolate_gradient_segment of the four stop alphas. Methods other than
// 0 … 2 interpolate the stored values (method 3).
Rgba interpolate_gradient_color(const std::array<Rgba, 4>& stops, const GradientMidpoints& mid, float t,
                                int32_t method, float smoothness);

}  // namespace orvane
