#include "pixels/blend/blend_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pixels/blend/blend_8bit.h"

namespace orvane {
namespace {

constexpr float kTol = 2e-6f;

Rgb level(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f}; }

void expect_near(const Rgb& got, const Rgb& want, float tol = kTol) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

struct FloatCase {
    BlendMode mode;
    Rgb backdrop;
    Rgb source;
    Rgb want;
};

// Inputs such as 0.25, 0.5, 0.75, 0.1 and 0.9 are not multiples of 1/255, so every mode
// takes its float form. Per channel: backdrop d, source c.
const FloatCase kFloatCases[] = {
    // The source modes return the source.
    {BlendMode::Normal, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.9f, 0.5f}},
    {BlendMode::PassThrough, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.9f, 0.5f}},
    {BlendMode::Dissolve, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.9f, 0.5f}},
    // min(.25,.1) = .1, min(.5,.9) = .5, min(.75,.5) = .5
    {BlendMode::Darken, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.5f, 0.5f}},
    // .25·.1 = .025, .5·.9 = .45, .75·.5 = .375
    {BlendMode::Multiply, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.025f, 0.45f, 0.375f}},
    // d = 1 → 1 (even for c = 0); 1 − min(1, .5/.75) = 1/3; 1 − min(1, .75/.5) = 0
    {BlendMode::ColorBurn, {1.f, 0.5f, 0.25f}, {0.f, 0.75f, 0.5f}, {1.f, 1.f / 3.f, 0.f}},
    // c = 0 → 0; 1 − .9/.9 = 0; 1 − min(1, .1/.5) = .8
    {BlendMode::ColorBurn, {0.5f, 0.1f, 0.9f}, {0.f, 0.9f, 0.5f}, {0.f, 0.f, 0.8f}},
    // clamp(.25 + .1 − 1) = 0, .5 + .9 − 1 = .4, .75 + .5 − 1 = .25
    {BlendMode::LinearBurn, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.f, 0.4f, 0.25f}},
    // luma(D) = .299·.25 + .587·.5 + .114·.75 = .45375, luma(S) = .0299 + .5283 + .057 = .6152:
    // the backdrop is darker
    {BlendMode::DarkerColor, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.25f, 0.5f, 0.75f}},
    {BlendMode::DarkerColor, {0.1f, 0.9f, 0.5f}, {0.25f, 0.5f, 0.75f}, {0.25f, 0.5f, 0.75f}},
    // max per channel
    {BlendMode::Lighten, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.25f, 0.9f, 0.75f}},
    // .25 + .1 − .025 = .325, .5 + .9 − .45 = .95, .75 + .5 − .375 = .875
    {BlendMode::Screen, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.325f, 0.95f, 0.875f}},
    // .25/(1 − .5) = .5; min(1, .5/.25) = 1; d = 0 → 0 (even for c = 1)
    {BlendMode::ColorDodge, {0.25f, 0.5f, 0.f}, {0.5f, 0.75f, 1.f}, {0.5f, 1.f, 0.f}},
    // .25 + .1 = .35, clamp(1.4) = 1, clamp(1.25) = 1
    {BlendMode::LinearDodge, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.35f, 1.f, 1.f}},
    // the source has the higher luma (.6152 > .45375)
    {BlendMode::LighterColor, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.1f, 0.9f, 0.5f}},
    {BlendMode::LighterColor, {0.1f, 0.9f, 0.5f}, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}},
    // d ≤ .5: .25·(2·.1) = .05, .5·(2·.9) = .9 (.5 is in the lower half);
    // d = .75: e = 2d − 1 = .5, .5 + .5 − .5·.5 = .75
    {BlendMode::Overlay, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.05f, 0.9f, 0.75f}},
    // c = .1: .1 − .9·((1 − .2)·.1) = .1 − .072 = .028;
    // c = .9, d = .5: D = √.5 = .7071068, .5 + .8·(.7071068 − .5) = .6656854;
    // c = .5 (lower half): .75 − .25·(0·.75) = .75
    {BlendMode::SoftLight, {0.1f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.028f, 0.6656854f, 0.75f}},
    // c = .75, d = .25 (cubic, threshold inclusive): D = ((4 − 12)·.25 + 4)·.25 = .5,
    // .25 + .5·(.5 − .25) = .375
    {BlendMode::SoftLight, {0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f}, {0.375f, 0.375f, 0.375f}},
    // c ≤ .5: (2·.25)·.1 = .05, (2·.75)·.5 = .75; c = .9: e = .8, .5 + .8 − .8·.5 = .9
    {BlendMode::HardLight, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.05f, 0.9f, 0.75f}},
    // burn with c′ = .5: 1 − .25/.5 = .5; dodge with c′ = 2·(.75 − .5) = .5: .25/.5 = .5;
    // burn with c′ = .2: 1 − min(1, .5/.2) = 0
    {BlendMode::VividLight, {0.75f, 0.25f, 0.5f}, {0.25f, 0.75f, 0.1f}, {0.5f, 0.5f, 0.f}},
    // clamp(.25 + .2 − 1) = 0, clamp(.5 + 1.8 − 1) = 1, .9 + .5 − 1 = .4
    {BlendMode::LinearLight, {0.25f, 0.5f, 0.9f}, {0.1f, 0.9f, 0.25f}, {0.f, 1.f, 0.4f}},
    // min(.25, .2) = .2, max(.5, .8) = .8, min(.75, 1) = .75
    {BlendMode::PinLight, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.2f, 0.8f, 0.75f}},
    // .35 < 1 → 0, 1.4 → 1, .25 + .75 = 1 → 1
    {BlendMode::HardMix, {0.25f, 0.5f, 0.25f}, {0.1f, 0.9f, 0.75f}, {0.f, 1.f, 1.f}},
    // |.25 − .1| = .15, |.5 − .9| = .4, |.75 − .5| = .25
    {BlendMode::Difference, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.15f, 0.4f, 0.25f}},
    // .35 − 2·.025 = .3, 1.4 − .9 = .5, 1.25 − .75 = .5
    {BlendMode::Exclusion, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.3f, 0.5f, 0.5f}},
    // .15, clamp(−.4) = 0, .25
    {BlendMode::Subtract, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {0.15f, 0.f, 0.25f}},
    // min(1, 2.5) = 1, .5/.9 = .5555556, min(1, 1.5) = 1
    {BlendMode::Divide, {0.25f, 0.5f, 0.75f}, {0.1f, 0.9f, 0.5f}, {1.f, 0.5555556f, 1.f}},
    // black source over a non-black backdrop → 1; d = 0 → 0; .25/.5 = .5
    {BlendMode::Divide, {0.5f, 0.f, 0.25f}, {0.f, 0.5f, 0.5f}, {1.f, 0.f, 0.5f}},
    // set_saturation(S, Sat(D) = .5): r (max) → .5, g (min) → 0, b → (.5 − .1)·.5/.8 = .25.
    // Lum(D) = .075 + .295 + .0825 = .4525, Lum(T) = .15 + 0 + .0275 = .1775, shift +.275.
    {BlendMode::Hue, {0.25f, 0.5f, 0.75f}, {0.9f, 0.1f, 0.5f}, {0.775f, 0.275f, 0.525f}},
    // set_saturation(D, Sat(S) = .8): b → .8, r → 0, g → (.5 − .25)·.8/.5 = .4.
    // Lum(T) = .236 + .088 = .324, shift .4525 − .324 = .1285.
    {BlendMode::Saturation, {0.25f, 0.5f, 0.75f}, {0.9f, 0.1f, 0.5f}, {0.1285f, 0.5285f, 0.9285f}},
    // Lum(S) = .27 + .059 + .055 = .384, shift .4525 − .384 = .0685.
    {BlendMode::Color, {0.25f, 0.5f, 0.75f}, {0.9f, 0.1f, 0.5f}, {0.9685f, 0.1685f, 0.5685f}},
    // shift .384 − .4525 = −.0685.
    {BlendMode::Luminosity, {0.25f, 0.5f, 0.75f}, {0.9f, 0.1f, 0.5f}, {0.1815f, 0.4315f, 0.6815f}},
};

TEST(BlendModeResult, FloatFormOfEveryMode) {
    bool seen[kBlendModeCount] = {};
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(int(c.mode));
        seen[int(c.mode)] = true;
        expect_near(blend_mode_result(c.mode, c.backdrop, c.source), c.want);
    }
    for (int m = 0; m < kBlendModeCount; ++m) EXPECT_TRUE(seen[m]) << "no case for mode " << m;
}

TEST(BlendModeResult, CodesAboveTheLastModeReturnTheSource) {
    const Rgb d{0.25f, 0.5f, 0.75f};
    const Rgb s{0.1f, 0.9f, 0.5f};
    EXPECT_EQ(blend_mode_result(BlendMode(28), d, s), s);
    EXPECT_EQ(blend_mode_result(BlendMode(255), level(10, 20, 30), level(40, 50, 60)),
              level(40, 50, 60));
}

struct ExactCase {
    BlendMode mode;
    Rgb backdrop;
    Rgb source;
    Rgb want;
};

// All six channels on 8-bit levels: the modes with an integer form give levels.
TEST(BlendModeResult, ExactInputsTakeTheIntegerForms) {
    const ExactCase cases[] = {
        // white over black: 255 − ((510 − 0)·(511 − 510) + 255) div 510 = 255 − 1 = 254
        {BlendMode::HardLight, level(0, 0, 0), level(255, 255, 255), level(254, 254, 254)},
        // x = 128 is neutral: 100 + 256 − 256 = 100; x = 127: 100 + 254 − 256 = 98;
        // x = 200: 100 + 400 − 256 = 244
        {BlendMode::LinearLight, level(100, 100, 100), level(128, 127, 200), level(100, 98, 244)},
        // 128 + 127 = 255 with a ≥ 128 → 255; 127 + 128 = 255 with a < 128 → 0; 100 + 100 → 0
        {BlendMode::HardMix, level(128, 127, 100), level(127, 128, 100), level(255, 0, 0)},
        // 300 − 2·((40000 + 255) div 510 = 78) = 144
        {BlendMode::Exclusion, level(100, 100, 100), level(200, 200, 200), level(144, 144, 144)},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(blend_mode_result(c.mode, c.backdrop, c.source), c.want);
    }
}

TEST(BlendModeResult, OneChannelOffTheLevelsSendsThePixelToTheFloatForm) {
    // 0.5 in the backdrop's blue: Hard Light white over black gives 1 in float
    // (c > .5: 0 + 1 − 1·0 = 1), also on the red and green channels that are exact.
    expect_near(blend_mode_result(BlendMode::HardLight, {0.f, 0.f, 0.5f}, level(255, 255, 255)),
                {1.f, 1.f, 1.f});
    // The same for 0.5 in the source (c = .5 lower half: (2·0)·.5 = 0 on blue).
    expect_near(blend_mode_result(BlendMode::HardLight, level(0, 0, 0), {1.f, 1.f, 0.5f}),
                {1.f, 1.f, 0.f});
}

TEST(BlendModeResult, ValuesOutsideTheUnitRangeTakeTheFloatForm) {
    // 256/255 is a whole number of levels but above 255: float Hard Light
    // r, g: 0 + 1 − 0 = 1; b: d = 256/255, 256/255 + 1 − 256/255 = 1.
    expect_near(blend_mode_result(BlendMode::HardLight, {0.f, 0.f, 256.f / 255.f},
                                  level(255, 255, 255)),
                {1.f, 1.f, 1.f});
    // −1/255 in the source: float Exclusion r = .5 + c − 2·.5·c = .5 for any c.
    const Rgb got = blend_mode_result(BlendMode::Exclusion, {0.5f, 0.5f, 0.5f}, {-1.f / 255.f, 0.f, 0.f});
    EXPECT_NEAR(got.r, 0.5f, kTol);
}

TEST(BlendModeResult, ModesWithoutIntegerFormStayFloatOnExactInputs) {
    // 200/255 · 100/255 = 20000/65025 = .3075740, not a level (78.43/255).
    const Rgb got = blend_mode_result(BlendMode::Multiply, level(200, 200, 200), level(100, 100, 100));
    EXPECT_FLOAT_EQ(got.r, (200.f / 255.f) * (100.f / 255.f));
    EXPECT_NE(got.r, 78.f / 255.f);
}

TEST(BlendModeResult, EdgeRulesOfBurnDodgeAndDivide) {
    // Color Burn over white stays white, also for a black source; Color Dodge over black
    // stays black, also for a white source.
    EXPECT_EQ(blend_mode_result(BlendMode::ColorBurn, level(255, 255, 255), level(0, 0, 0)),
              level(255, 255, 255));
    EXPECT_EQ(blend_mode_result(BlendMode::ColorDodge, level(0, 0, 0), level(255, 255, 255)),
              level(0, 0, 0));
    EXPECT_EQ(blend_mode_result(BlendMode::Divide, level(100, 1, 255), level(0, 0, 0)),
              level(255, 255, 255));
}

TEST(BlendModeResult, LumaChoiceCompareInIntegersOnExactInputs) {
    // luma_8bit(255, 0, 0) = 76 = luma_8bit(76, 76, 76): equal lumas keep the backdrop in both
    // modes, although in float the grey is darker (.298 < .299).
    const Rgb red = level(255, 0, 0);
    const Rgb grey76 = level(76, 76, 76);
    EXPECT_EQ(blend_mode_result(BlendMode::DarkerColor, red, grey76), red);
    EXPECT_EQ(blend_mode_result(BlendMode::LighterColor, red, grey76), red);
    // luma_8bit(77, 77, 77) = 77 > 76: Lighter Color takes the grey, Darker Color keeps red.
    const Rgb grey77 = level(77, 77, 77);
    EXPECT_EQ(blend_mode_result(BlendMode::LighterColor, red, grey77), grey77);
    EXPECT_EQ(blend_mode_result(BlendMode::DarkerColor, red, grey77), red);
    // Off the levels the float weights decide: .298 < .299, the grey is darker.
    const Rgb grey_float{0.298f, 0.298f, 0.298f};
    EXPECT_EQ(blend_mode_result(BlendMode::DarkerColor, red, grey_float), grey_float);
}

TEST(BlendModeResult, UnclampedModesPassValuesOutsideTheRange) {
    // Screen: 1.5 + .5 − .75 = 1.25; Multiply: 1.5·.5 = .75 and −.5·.5 = −.25;
    // Exclusion: 1.5 + .5 − 1.5 = .5 and 2 + 1 − 4 = −1.
    EXPECT_NEAR(blend_channel_float(BlendMode::Screen, 1.5f, 0.5f), 1.25f, kTol);
    EXPECT_NEAR(blend_channel_float(BlendMode::Multiply, -0.5f, 0.5f), -0.25f, kTol);
    EXPECT_NEAR(blend_channel_float(BlendMode::Exclusion, 2.f, 1.f), -1.f, kTol);
    // Clamped modes do clamp: Linear Dodge 1.5 + .5 → 1, Subtract −.5 − .5 → 0.
    EXPECT_EQ(blend_channel_float(BlendMode::LinearDodge, 1.5f, 0.5f), 1.f);
    EXPECT_EQ(blend_channel_float(BlendMode::Subtract, -0.5f, 0.5f), 0.f);
}

TEST(BlendModeResult, NanSourceInMinAndMaxGivesTheBackdrop) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(blend_channel_float(BlendMode::Darken, 0.25f, nan), 0.25f);
    EXPECT_EQ(blend_channel_float(BlendMode::Lighten, 0.25f, nan), 0.25f);
}

}  // namespace
}  // namespace orvane
