#include "ops/adjust/tone_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(GammaWithToe, UsesTheToeOnlyBelowItsLength) {
    // 255 · 0.05 = 12.75 lies inside gamma 2's toe of 32.6 levels; 0.2 lies beyond it.
    const float toe = gamma_with_toe(0.05f, 2.f);
    EXPECT_NE(toe, std::sqrt(0.05f));
    EXPECT_GT(toe, 0.f);
    EXPECT_LT(toe, gamma_with_toe(0.2f, 2.f));
    EXPECT_EQ(gamma_with_toe(0.2f, 2.f), std::pow(0.2f, 0.5f));
    // The toe meets the power curve at its end: just below and at d the values agree.
    const float d = 32.6f / 255.f;
    EXPECT_NEAR(gamma_with_toe(d - 1e-5f, 2.f), std::pow(d, 0.5f), 1e-3f);
    EXPECT_EQ(gamma_with_toe(0.f, 2.f), 0.f);
    // Gammas at or below 1 are plain powers, negative input held at 0.
    EXPECT_EQ(gamma_with_toe(0.25f, 0.5f), std::pow(0.25f, 2.f));
    EXPECT_EQ(gamma_with_toe(-0.5f, 1.f), 0.f);
}

TEST(ToneCurveTable, HoldsTheFixedSamplesOfTheBrightnessFamily) {
    EXPECT_EQ(tone_curve_sample(0, 64), 35377u);
    EXPECT_EQ(tone_curve_sample(14, 64), 49491u);
    EXPECT_EQ(tone_curve_sample(29, 64), 61464u);
    EXPECT_FLOAT_EQ(tone_curve_table_value(0.5f, 29), 61464.f / 65535.f);
    // At x = 1 the lookup uses i = 127, t = 1 and returns point 128.
    EXPECT_FLOAT_EQ(tone_curve_table_value(1.f, 14), float(tone_curve_sample(14, 128)) / 65535.f);
    for (size_t c = 0; c < 30; ++c) {
        SCOPED_TRACE(c);
        EXPECT_LE(tone_curve_sample(c, 0), 1u);
        EXPECT_EQ(tone_curve_sample(c, 128), 65535u);
        if (c > 0) {
            EXPECT_GE(tone_curve_sample(c, 64), tone_curve_sample(c - 1, 64));
        }
    }
}

TEST(ContrastShape, IsOddAboutTheMiddleWithItsExtremesAtTheStatedEntries) {
    const int first[] = {0, -96, -191, -284, -375, -466, -554, -641, -727};
    for (size_t k = 0; k < 9; ++k) EXPECT_EQ(contrast_shape_entry(k), first[k]);
    EXPECT_EQ(contrast_shape_entry(63), -3100);
    EXPECT_EQ(contrast_shape_entry(191), 3100);
    for (size_t k = 0; k <= 128; ++k) EXPECT_EQ(contrast_shape_entry(128 + k), -contrast_shape_entry(k)) << k;
    for (size_t k = 0; k <= 256; ++k) {
        EXPECT_GE(contrast_shape_entry(k), -3100);
        EXPECT_LE(contrast_shape_entry(k), 3100);
    }
    // The step at k = 63 exactly: x − (c / 50) · 3100 / 65280.
    EXPECT_FLOAT_EQ(contrast_curve_step(50.f, 63.f / 256.f), 63.f / 256.f - 3100.f / 65280.f);
}

TEST(BrightnessContrastTable, ZeroIsTheIdentityAndBrightnessStopsAt150) {
    const std::vector<float> identity = brightness_contrast_table(0.f, 0.f);
    ASSERT_EQ(identity.size(), 1025u);
    for (size_t i = 0; i < identity.size(); ++i) EXPECT_EQ(identity[i], float(i) / 1024.f) << i;
    EXPECT_EQ(brightness_contrast_table(200.f, 0.f), brightness_contrast_table(150.f, 0.f));
    EXPECT_EQ(brightness_contrast_table(-200.f, 30.f), brightness_contrast_table(-150.f, 30.f));
    // Contrast is held to −50 … 100.
    EXPECT_EQ(brightness_contrast_table(0.f, 400.f), brightness_contrast_table(0.f, 100.f));
    // Brightening raises the middle; darkening inverts the same curve.
    const std::vector<float> up = brightness_contrast_table(60.f, 0.f), down = brightness_contrast_table(-60.f, 0.f);
    EXPECT_GT(up[512], 0.5f);
    EXPECT_LT(down[512], 0.5f);
    EXPECT_NEAR(tone_curve_lookup(60.f, down[700]), 700.f / 1024.f, 1e-5f);
    for (size_t i = 1; i < up.size(); ++i) EXPECT_GE(up[i], up[i - 1]) << i;
    EXPECT_EQ(up.front(), 0.f);
    EXPECT_EQ(up.back(), 1.f);
}

}  // namespace
}  // namespace orvane
