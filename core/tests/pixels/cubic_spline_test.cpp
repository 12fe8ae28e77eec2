// Natural cubic spline tables: degenerate point lists, flat ends, exact knots.
#include <gtest/gtest.h>

#include "pixels/cubic_spline.h"

namespace orvane {
namespace {

TEST(CubicSpline, FewerThanTwoPoints) {
    EXPECT_EQ(cubic_spline_lut({}, {}, 4), (std::vector<float>{0, 0, 0, 0}));
    const std::vector<float> x{0.3f}, y{0.7f};
    EXPECT_EQ(cubic_spline_lut(x, y, 3), (std::vector<float>{0.7f, 0.7f, 0.7f}));
    // Only min(|x|, |y|) points count.
    const std::vector<float> x2{0.f, 1.f}, y1{0.25f};
    EXPECT_EQ(cubic_spline_lut(x2, y1, 2), (std::vector<float>{0.25f, 0.25f}));
}

TEST(CubicSpline, TwoPointsAreALineAndEndsAreFlat) {
    const std::vector<float> x{0.25f, 0.75f}, y{0.f, 1.f};
    const auto t = cubic_spline_lut(x, y, 5);  // inputs 0, 0.25, 0.5, 0.75, 1
    EXPECT_EQ(t[0], 0.f);
    EXPECT_EQ(t[1], 0.f);
    EXPECT_FLOAT_EQ(t[2], 0.5f);
    EXPECT_EQ(t[3], 1.f);
    EXPECT_EQ(t[4], 1.f);
    // n < 3 divides by 1: entries at 0 and 1.
    EXPECT_EQ(cubic_spline_lut(x, y, 2), (std::vector<float>{0.f, 1.f}));
}

TEST(CubicSpline, PassesThroughItsKnotsAndBends) {
    const std::vector<float> x{0.f, 0.5f, 1.f}, y{0.f, 1.f, 0.f};
    const auto t = cubic_spline_lut(x, y, 5);
    EXPECT_FLOAT_EQ(t[2], 1.f);
    // M1 = −12 (natural ends): at 0.25, a = 0.5: ((a³ − a)·M1)·h²/6 + a = 0.6875.
    EXPECT_NEAR(t[1], 0.6875f, 1e-6f);
    EXPECT_NEAR(t[3], 0.6875f, 1e-6f);
    // Coincident knots do not divide by zero.
    const std::vector<float> xs{0.f, 0.5f, 0.5f, 1.f}, ys{0.f, 0.2f, 0.8f, 1.f};
    for (float v : cubic_spline_lut(xs, ys, 11)) EXPECT_TRUE(v == v);
}

}  // namespace
}  // namespace orvane
