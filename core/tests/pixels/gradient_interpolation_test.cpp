// Gradient segment interpolation in the four methods.
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/gradient_interpolation.h"

namespace orvane {
namespace {

const Rgba kRed{1.f, 0.f, 0.f, 1.f};
const Rgba kBlue{0.f, 0.f, 1.f, 1.f};

TEST(GradientInterpolation, StraightLineWithoutSmoothness) {
    // The four colours are the neighbour before, the segment's start and end, and the neighbour
    // after. With smoothness 0 the neighbours have no pull and t = 0.5 is the plain average.
    const Rgba c = interpolate_gradient_color({kRed, kRed, kBlue, kBlue}, {}, 0.5f, 3, 0.f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}

TEST(GradientInterpolation, ClampedMethodsNeverOvershootTheirStops) {
    // Neighbours far outside would pull Catmull-Rom past the segment's ends.
    const Rgba dark{0.f, 0.f, 0.f, 1.f}, a{0.4f, 0.4f, 0.4f, 1.f}, b{0.6f, 0.6f, 0.6f, 1.f};
    // Method 2 is left out because this bound is asked only of the clamping methods. Adding 0.1 in
    // floats need not land on 1 exactly, so the ends are checked separately below.
    for (int32_t method : {0, 1, 3})
        for (float t = 0.f; t <= 1.f; t += 0.1f) {
            const Rgba c = interpolate_gradient_color({dark, a, b, dark}, {0.5f, 0.5f, 0.5f, 0.5f}, t, method, 1.f);
            EXPECT_GE(c.r, 0.4f - 1e-5f) << method << " " << t;
            EXPECT_LE(c.r, 0.6f + 1e-5f) << method << " " << t;
        }
    EXPECT_FLOAT_EQ(interpolate_gradient_color({dark, a, b, dark}, {}, 0.f, 3, 1.f).r, 0.4f);
    EXPECT_FLOAT_EQ(interpolate_gradient_color({dark, a, b, dark}, {}, 1.f, 3, 1.f).r, 0.6f);
}

TEST(GradientInterpolation, ConstantAlphaPerMethod) {
    const std::array<float, 4> half{0.5f, 0.5f, 0.5f, 0.5f};
    const GradientMidpoints mid{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_NEAR(interpolate_gradient_segment(half, mid, 0.3f, 0, 1.f), 0.5f, 1e-6f);
    EXPECT_NEAR(interpolate_gradient_segment(half, mid, 0.3f, 3, 1.f), 0.5f, 1e-6f);
    // v^(22/15): 0.5 gives 0.36182.
    EXPECT_NEAR(interpolate_gradient_segment(half, mid, 0.3f, 1, 1.f), 0.36182f, 1e-5f);
    // Methods 1 and 2 don't return a constant unchanged, so half-transparent stops come out more
    // transparent than 0.5 even with no change along the segment.
    EXPECT_NEAR(interpolate_gradient_segment(half, mid, 0.3f, 2, 1.f), 0.36182f, 1e-5f);
    // 1 is a fixed point of that power, so opaque stops stay opaque in the four methods.
    const std::array<float, 4> one{1.f, 1.f, 1.f, 1.f};
    for (int32_t method = 0; method < 4; ++method)
        EXPECT_NEAR(interpolate_gradient_segment(one, mid, 0.7f, method, 1.f), 1.f, 1e-6f) << method;
}

TEST(GradientInterpolation, MidpointCurveStartsAtSevenTenthsOfTheRise) {
    // m0 = 0: the start tangent is 0.7 · (h − a); at u = 2t near 0 the slope shows it.
    const std::array<float, 4> p{0.f, 0.f, 1.f, 1.f};
    // The first half of the segment runs over u = 2t, here 0.002. That is small enough for v / u
    // to be nearly the start slope 0.7 · 0.5 = 0.35; the tolerance takes up the curve's higher
    // terms.
    const float t = 0.001f;
    const float v = curve_segment_value(p, {0.f, 0.5f, 0.5f, 0.f}, t);
    EXPECT_NEAR(v / (2.f * t), 0.7f * 0.5f, 2e-3f);
    // At t = 0.5 the halves meet at the middle value 0.5, whatever the tangents.
    EXPECT_FLOAT_EQ(curve_segment_value(p, {0.f, 0.5f, 0.5f, 0.f}, 0.5f), 0.5f);
}

TEST(GradientInterpolation, OklabAndLinearMethodsKeepTheEnds) {
    // These methods are held to the end colours only within 1e-4, which leaves room for rounding
    // in the conversions. Method 3 has its ends checked in the clamping test above.
    for (int32_t method : {0, 1, 2}) {
        const Rgba start = interpolate_gradient_color({kRed, kRed, kBlue, kBlue}, {}, 0.f, method, 1.f);
        EXPECT_NEAR(start.r, 1.f, 1e-4f) << method;
        EXPECT_NEAR(start.b, 0.f, 1e-4f) << method;
        const Rgba end = interpolate_gradient_color({kRed, kRed, kBlue, kBlue}, {}, 1.f, method, 1.f);
        EXPECT_NEAR(end.r, 0.f, 1e-4f) << method;
        EXPECT_NEAR(end.b, 1.f, 1e-4f) << method;
    }
}

}  // namespace
}  // namespace orvane
