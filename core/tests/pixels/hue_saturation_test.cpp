// HSL and HSV conversions and the Hue/Saturation pixel on both of its paths.
#include "pixels/hue_saturation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

Rgba level(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 0.5f}; }

TEST(HueSaturation, ConversionsOfPrimariesAndGrey) {
    EXPECT_EQ(rgb_to_hsv(1.f, 0.f, 0.f), (Rgb3{0.f, 1.f, 1.f}));
    EXPECT_EQ(rgb_to_hsv(0.f, 0.f, 0.f), (Rgb3{0.f, 0.f, 0.f}));
    EXPECT_FLOAT_EQ(rgb_to_hsv(0.f, 0.f, 1.f)[0], 2.f / 3.f);
    EXPECT_FLOAT_EQ(rgb_to_hsv(1.f, 0.f, 0.5f)[0], 1.f - 0.5f / 6.f);  // magenta side wraps
    const Rgb3 green = hsl_to_rgb(1.f / 3.f, 1.f, 0.5f);
    EXPECT_FLOAT_EQ(green[0], 0.f);
    EXPECT_FLOAT_EQ(green[1], 1.f);
    EXPECT_FLOAT_EQ(green[2], 0.f);
    EXPECT_EQ(hsl_to_rgb(0.3f, 0.f, 0.4f), (Rgb3{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(hsv_to_rgb(1.25f, 1.f, 1.f), (Rgb3{0.5f, 1.f, 0.f}));  // the hue wraps
    EXPECT_EQ(hsv_to_rgb(-0.5f, 0.5f, 0.8f), (Rgb3{0.4f, 0.8f, 0.8f}));
}

TEST(HueSaturation, SaturationFactorInStepsOf256) {
    EXPECT_EQ(saturation_factor_from_percent(1.f), 255.f);
    EXPECT_EQ(saturation_factor_from_percent(-1.f), 0.f);
    EXPECT_EQ(saturation_factor_from_percent(0.f), 1.f);
    EXPECT_EQ(saturation_factor_from_percent(-0.5f), 128.f / 256.f);
    // +30: floor(30 · 2.55 · 255 / 256) = 76, e = floor(65280 / 179) = 364.
    EXPECT_EQ(saturation_factor_from_percent(0.3f), 364.f / 256.f);
}

TEST(HueSaturation, GreyKeepsItsColourUnderAnyShift) {
    for (const Rgba g : {level(90, 90, 90), Rgba{0.3f, 0.3f, 0.3f, 1.f}})
        EXPECT_EQ(hue_saturation_pixel(g, 0.25f, 0.f, 0.f, 3.f), g);
}

TEST(HueSaturation, EightBitDesaturationGivesTheLevelOfTheMean) {
    // I = 150 + 50 = 200, s = 0: K = floor(100.125), L = floor(100.25), grey at 100.
    const Rgba out = hue_saturation_pixel(level(150, 90, 50), 0.f, 0.f, 0.f, 0.f);
    EXPECT_EQ(out, level(100, 100, 100));
    // Full desaturation off the grid gives the lightness grey.
    const Rgba f = hue_saturation_pixel(Rgba{0.7f, 0.33f, 0.1f, 1.f}, 0.f, 0.f, 0.f, 0.f);
    EXPECT_FLOAT_EQ(f.r, 0.4f);
    EXPECT_EQ(f.r, f.g);
    EXPECT_EQ(f.g, f.b);
}

TEST(HueSaturation, EightBitSaturationKeepsChannelOrderAndStaysOnTheGrid) {
    const Rgba out = hue_saturation_pixel(level(150, 120, 50), 0.f, 0.f, 0.f, 1.5f);
    // n = min(310, floor(150.5), 200) = 150; K = 175, L = 25; middle 175 − floor(150 · 30 / 100 + 0.5).
    EXPECT_EQ(out, level(175, 130, 25));
    // Off the grid the factor stops where saturation reaches 1.
    const Rgba f = hue_saturation_pixel(Rgba{0.6f, 0.5f, 0.4f, 1.f}, 0.f, 0.f, 0.f, 255.f);
    EXPECT_NEAR(f.r, 1.f, 1e-5f);
    EXPECT_NEAR(f.b, 0.f, 1e-5f);
}

TEST(HueSaturation, LightnessEndsGiveBlackAndWhite) {
    EXPECT_EQ(hue_saturation_pixel(level(10, 200, 90), 0.f, 0.f, -1.f, 1.f), (Rgba{0.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(hue_saturation_pixel(level(10, 200, 90), 0.f, 0.f, 1.f, 1.f), (Rgba{1.f, 1.f, 1.f, 0.5f}));
}

TEST(HueSaturation, HueShiftTurnsRedToGreen) {
    const Rgba out = hue_saturation_pixel(Rgba{1.f, 0.f, 0.f, 1.f}, 1.f / 3.f, 0.f, 0.f, 1.f);
    EXPECT_NEAR(out.r, 0.f, 1e-6f);
    EXPECT_NEAR(out.g, 1.f, 1e-6f);
    EXPECT_NEAR(out.b, 0.f, 1e-6f);
}

}  // namespace
}  // namespace orvane
