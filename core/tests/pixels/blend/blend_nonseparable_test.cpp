#include "pixels/blend/blend_nonseparable.h"

#include <gtest/gtest.h>

#include "pixels/blend/blend_formulas.h"

namespace orvane {
namespace {

constexpr float kTol = 2e-6f;

Rgb level(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f}; }

void expect_near(const Rgb& got, const Rgb& want, float tol = kTol) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

TEST(SetSaturation, SpreadsTheChannelsOverTheNewSaturation) {
    // max .9 → .5, min .1 → 0, mid (.5 − .1)·.5/.8 = .25
    expect_near(set_saturation({0.9f, 0.1f, 0.5f}, 0.5f), {0.5f, 0.f, 0.25f});
    // a grey has no hue: black
    EXPECT_EQ(set_saturation({0.4f, 0.4f, 0.4f}, 0.7f), (Rgb{0.f, 0.f, 0.f}));
}

TEST(SetSaturation, TiedChannelsStayTied) {
    // Two channels share the maximum: both become exactly s, not one of them a rounded
    // (mid − min)·s/(max − min).
    const Rgb top = set_saturation({0.7f, 0.1f, 0.7f}, 0.3f);
    EXPECT_EQ(top.r, 0.3f);
    EXPECT_EQ(top.b, 0.3f);
    EXPECT_EQ(top.g, 0.f);
    const Rgb bottom = set_saturation({0.15f, 0.65f, 0.15f}, 0.45f);
    EXPECT_EQ(bottom, (Rgb{0.f, 0.45f, 0.f}));
}

TEST(SetLuminosityFloat, ClipsAroundTheColoursOwnLuminosity) {
    // Lum(.75, .25, .25) = .225 + .1475 + .0275 = .4; to .1: (.45, −.05, −.05), L = .1,
    // n = −.05: c = .1 + (c − .1)·.1/.15 → (1/3, 0, 0)
    expect_near(set_luminosity_float({0.75f, 0.25f, 0.25f}, 0.1f), {1.f / 3.f, 0.f, 0.f});
    // Lum(.25, .75, .75) = .6; to .9: (.55, 1.05, 1.05), x = 1.05:
    // c = .9 + (c − .9)·.1/.15 → (2/3, 1, 1)
    expect_near(set_luminosity_float({0.25f, 0.75f, 0.75f}, 0.9f), {2.f / 3.f, 1.f, 1.f});
}

TEST(SetLuminosityFloat, BothClipStepsUseTheExtremesFromBeforeEither) {
    // C = (−.2, 1.2, .5), l = Lum(C) = −.06 + .708 + .055 = .703, no shift; n = −.2, x = 1.2.
    // Low step, factor .703/.903 = .778516: (0, 1.089922, .544961).
    // High step with x = 1.2 (not the 1.089922 left by the low step), factor .297/.497 = .597586:
    // r = .703 − .703·.597586 = .282897, g = .703 + .386922·.597586 = .934219,
    // b = .703 − .158039·.597586 = .608558.
    const Rgb c{-0.2f, 1.2f, 0.5f};
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    expect_near(set_luminosity_float(c, l), {0.282897f, 0.934219f, 0.608558f}, 2e-6f);
}

TEST(SetLuminosityExact, InRangeShiftIsReturnedUnrounded) {
    // luma_8bit of (128, 128, 128) is 128; to 100/255: .5 − 28/255 = .3901961, not a level.
    const Rgb got = set_luminosity_exact({0.5f, 0.5f, 0.5f}, 100.f / 255.f);
    expect_near(got, {0.3901961f, 0.3901961f, 0.3901961f});
}

TEST(SetLuminosityExact, ClippedChannelsBelowTheTargetGainALevel) {
    // (10, 20, 240): luma_8bit = (98300 + 386680 + 864960 + 16384) >> 15 = 41; to 124:
    // +83 → (93, 103, 323), x > 1. Clip around l = 124 (in levels), factor 131/199 = .658291:
    // r = 124 − 31·.658291 = 103.59296, g = 124 − 21·.658291 = 110.17588, b = 255.
    // r and g are below l: raised by one level → 104.59296, 111.17588.
    expect_near(set_luminosity_exact(level(10, 20, 240), 124.f / 255.f),
                level(104.59296f, 111.17588f, 255.f));
    // (0, 100, 200): luma_8bit = (1933400 + 720800 + 16384) >> 15 = 81; to 20: −61 →
    // (−61, 39, 139), n < 0: factor 20/81: r = 0, g = 20 + 19·20/81 = 24.69136,
    // b = 20 + 119·20/81 = 49.38272; r (below 20) + 1 → 1.
    expect_near(set_luminosity_exact(level(0, 100, 200), 20.f / 255.f),
                level(1.f, 24.69136f, 49.38272f));
}

TEST(SetLuminosityClip, RoundsTheColourWhenTheTargetIsExact) {
    // l = 100/255 exact: (.5, .5, .5) rounds to 128, luma 128, shift −28 → exactly 100/255.
    expect_near(set_luminosity_clip({0.5f, 0.5f, 0.5f}, 100.f / 255.f), level(100, 100, 100), 1e-7f);
    // l = .5 is not a level: float form, Lum(.5, .5, .5) = .5, no change.
    expect_near(set_luminosity_clip({0.5f, 0.5f, 0.5f}, 0.5f), {0.5f, 0.5f, 0.5f});
}

struct ModeCase {
    BlendMode mode;
    Rgb backdrop;
    Rgb source;
    Rgb want;
};

TEST(BlendNonseparable, ExactInputsTakeTheIntegerLuminosity) {
    // D = (60, 120, 180): luma_8bit = (589800 + 2320080 + 648720 + 16384) >> 15 = 109,
    // Sat(D) = 120. S = (200, 100, 50): luma_8bit = 124, Sat(S) = 150.
    const Rgb d = level(60, 120, 180);
    const Rgb s = level(200, 100, 50);
    const ModeCase cases[] = {
        // T = set_saturation(S, 120): r → 120, b → 0, g → 50·120/150 = 40; rounded (120, 40, 0);
        // luma_8bit(T) = (1179600 + 773360 + 16384) >> 15 = 60; +49 → (169, 89, 49)
        {BlendMode::Hue, d, s, level(169, 89, 49)},
        // T = set_saturation(D, 150): b → 150, r → 0, g → 60·150/120 = 75;
        // luma_8bit(T) = (1450050 + 540600 + 16384) >> 15 = 61; +48 → (48, 123, 198)
        {BlendMode::Saturation, d, s, level(48, 123, 198)},
        // D moved from 109 to 124: +15 → (75, 135, 195)
        {BlendMode::Luminosity, d, s, level(75, 135, 195)},
        // S = (10, 20, 240) moved to luma_8bit(200, 100, 50) = 124 (the float Lum is 124.5):
        // clipped as in SetLuminosityExact above
        {BlendMode::Color, level(200, 100, 50), level(10, 20, 240), level(104.59296f, 111.17588f, 255)},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        expect_near(blend_nonseparable(c.mode, c.backdrop, c.source), c.want);
        expect_near(blend_mode_result(c.mode, c.backdrop, c.source), c.want);
    }
}

TEST(BlendNonseparable, OneInexactChannelUsesTheFloatWeights) {
    // S's blue 50.5/255 is off the levels: Lum(S) = 60 + 59 + 5.555 = 124.555 levels,
    // Lum(D) = 18 + 70.8 + 19.8 = 108.6; shift 15.955 → (75.955, 135.955, 195.955).
    const Rgb s{200.f / 255.f, 100.f / 255.f, 50.5f / 255.f};
    expect_near(blend_mode_result(BlendMode::Luminosity, level(60, 120, 180), s),
                level(75.955f, 135.955f, 195.955f), 3e-6f);
}

}  // namespace
}  // namespace orvane
