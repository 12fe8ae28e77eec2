/*
 * Runs blend_pixel_special_fill_exact on single pixels in eight blend modes, where the fill
 * arrives as the source's alpha. The call blends into its first argument and returns whether it
 * took the pixel, so the tests read both the return value and the destination. Taken pixels are
 * compared with levels worked out in whole numbers beside the cases. Declined ones must leave the
 * destination as it was. The last test sweeps a grid of levels and asks only that each result is a
 * whole level in range.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pixels/blend/blend_mode.h"
#include "pixels/blend/pixel_compositing.h"

namespace orvane {
namespace {

// Inputs and expected pixels go through the same division, so a result of level 81 has to compare
// equal to 81.f / 255.f.
Rgba lv(int r, int g, int b, int a) {
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
}
Rgba grey(int v, int a) { return lv(v, v, v, a); }

// The tests use this list in two ways: as the modes the sweep runs through, and as the modes
// is_special_fill_mode must accept.
const BlendMode kSpecialModes[] = {BlendMode::ColorBurn,   BlendMode::LinearBurn,
                                   BlendMode::ColorDodge,  BlendMode::LinearDodge,
                                   BlendMode::VividLight,  BlendMode::LinearLight,
                                   BlendMode::HardMix,     BlendMode::Difference};

// One grey blend at fill 128 over an opaque backdrop; want is the resulting level of the three
// colour channels, while alpha stays 255.
struct Case {
    BlendMode mode;
    int db;  // backdrop level
    int sc;  // source level
    int want;
};

// Fill F8 = 128 over an opaque backdrop: C = (65280 + 255) div 512 = 127; Ad = 255 gives
// N = 65025, A8 = 255, q = 0, k = 0, so each channel is R itself. ⌊ ⌋ rounds toward −∞.
const Case kOpaqueCases[] = {
    // Sc′ = ⌊(256·(200 − 255) + 130305)/510⌋ = ⌊116225/510⌋ = 227;
    // 255 − ((155·255 + 113) div 227 = 174) = 81
    {BlendMode::ColorBurn, 100, 200, 81},
    {BlendMode::ColorBurn, 255, 0, 255},  // white backdrop stays white
    // max(0, 100 + 227 − 255) = 72
    {BlendMode::LinearBurn, 100, 200, 72},
    // Sc′ = ⌊(256·200 + 255)/510⌋ = ⌊51455/510⌋ = 100; (25500 + 77) div 155 = 165
    {BlendMode::ColorDodge, 100, 200, 165},
    {BlendMode::ColorDodge, 0, 255, 0},  // black backdrop stays black
    // min(255, 100 + 100) = 200
    {BlendMode::LinearDodge, 100, 200, 200},
    // over black with a white source: Sc′ = ⌊(256·255 + 255)/510⌋ = ⌊128.5⌋ = 128
    {BlendMode::LinearDodge, 0, 255, 128},
    // upper half: t = (102000 − 65153) div 254 = 145, t′ = ⌊(256·145 + 255)/510⌋ = 73;
    // (25500 + 182 div 2) div 182 = 25591 div 182 = 140
    {BlendMode::VividLight, 100, 200, 140},
    // lower half: s = (25500 + 128) div 256 = 100, s′ = ⌊(256·(100 − 255) + 130305)/510⌋ = 177;
    // 255 − ((39525 + 88) div 177 = 223) = 32
    {BlendMode::VividLight, 100, 50, 32},
    {BlendMode::VividLight, 255, 50, 255},
    {BlendMode::VividLight, 0, 200, 0},
    // 100 + ⌊(256·(400 − 255) − 255)/510⌋ = 100 + ⌊36865/510⌋ = 100 + 72 = 172
    {BlendMode::LinearLight, 100, 200, 172},
    // 100 + ⌊(256·(100 − 255) − 255)/510⌋ = 100 + ⌊−39935/510 = −78.3⌋ = 100 − 79 = 21
    {BlendMode::LinearLight, 100, 50, 21},
    // V = 100 − ⌊(110·127 + 255)/510⌋ = 100 − 27 = 73; Lo = ⌊(510·73 + 128)/256⌋ = 145 ≥ 129;
    // W = ⌊(400·127 + 255)/510⌋ = 100; Hi = ⌊(510·55 + 128)/256⌋ = 110; R = 255 − 110 = 145
    {BlendMode::HardMix, 100, 200, 145},
    // V = 120 − ⌊(254·127 + 255)/510⌋ = 120 − 63 = 57; Lo = ⌊(29070 + 128)/256⌋ = 114 < 129
    {BlendMode::HardMix, 120, 128, 114},
    // V = 100 − ⌊(410·127 + 255)/510⌋ = 100 − 102 = −2; Lo = ⌊(−1020 + 128)/256⌋ = −4 → 0
    {BlendMode::HardMix, 100, 50, 0},
    // Sc′ = 100: |100 − 100| = 0; Sc′ = ⌊(256·50 + 255)/510⌋ = 25: |100 − 25| = 75
    {BlendMode::Difference, 100, 200, 0},
    {BlendMode::Difference, 100, 50, 75},
};

TEST(SpecialFillExact, OpaqueBackdropGivesTheFilledBlend) {
    for (const Case& c : kOpaqueCases) {
        // The source colour is not multiplied by the fill: level 200 at fill 128 goes in as 200 /
        // 255 with alpha 128 / 255.
        Rgba d = grey(c.db, 255);
        ASSERT_TRUE(blend_pixel_special_fill_exact(d, grey(c.sc, 128), c.mode))
            << "mode " << int(c.mode);
        EXPECT_EQ(d, grey(c.want, 255)) << "mode " << int(c.mode) << " db " << c.db << " sc " << c.sc;
    }
}

TEST(SpecialFillExact, ChannelsAreIndependent) {
    // Linear Light, from the table: (100, 200) → 172, (100, 50) → 21; and (100, 128):
    // 100 + ⌊(256·1 − 255)/510⌋ = 100.
    Rgba d = lv(100, 100, 100, 255);
    // Three different sources over one backdrop level: a channel that read its neighbour's source
    // would miss its own expected level.
    ASSERT_TRUE(blend_pixel_special_fill_exact(d, lv(200, 50, 128, 128), BlendMode::LinearLight));
    EXPECT_EQ(d, lv(172, 21, 100, 255));
}

TEST(SpecialFillExact, PartlyTransparentBackdropMovesTowardTheSource) {
    // F8 = 128, Ad = 128: N = 127·128 + 255·128 = 48896, A8 = (97792 + 255) div 510 = 192;
    // q = (254·128 + 255) div 510 = 64, k = (192 + 32640) div 384 = 85.
    // Difference, Db = 100, Sc = 200: R = 0; (2·(0 + 200·85) + 255) div 510 = 34255 div 510 = 67.
    // Linear Dodge, Db = 100, Sc = 200: R = 200; (2·(255·200) + 255) div 510 = 200.
    Rgba d = grey(100, 128);
    // Difference gives R = 0 here, so the 67 comes wholly from the source's share: 200·85 / 255 =
    // 66.7, rounded to 67.
    ASSERT_TRUE(blend_pixel_special_fill_exact(d, grey(200, 128), BlendMode::Difference));
    EXPECT_EQ(d, grey(67, 192));
    Rgba e = grey(100, 128);
    // R equals the source level here, so mixing the two in any proportion keeps 200; only alpha
    // moves, from 128 to 192.
    ASSERT_TRUE(blend_pixel_special_fill_exact(e, grey(200, 128), BlendMode::LinearDodge));
    EXPECT_EQ(e, grey(200, 192));
}

TEST(SpecialFillExact, DeclinesWithoutTouchingTheDestination) {
    struct Decline {
        const char* why;
        BlendMode mode;
        Rgba dst;
        Rgba src;
    };
    // Each row breaks one condition and keeps the rest valid, so a decline can be put down to that
    // condition. The colours 0.8 and 0.4 are the levels 204 and 102, whereas 0.5 falls between
    // levels, at 127.5. One channel off the levels is enough to decline the whole pixel.
    const Decline declines[] = {
        {"full fill", BlendMode::LinearDodge, grey(100, 255), grey(200, 255)},
        {"fill above 1", BlendMode::LinearDodge, grey(100, 255), {0.8f, 0.8f, 0.8f, 1.5f}},
        {"zero fill", BlendMode::LinearDodge, grey(100, 255), grey(200, 0)},
        {"negative fill", BlendMode::LinearDodge, grey(100, 255), {0.8f, 0.8f, 0.8f, -0.2f}},
        {"transparent destination", BlendMode::LinearDodge, grey(100, 0), grey(200, 128)},
        {"fill off the levels", BlendMode::LinearDodge, grey(100, 255), {0.8f, 0.8f, 0.8f, 0.5f}},
        {"destination alpha off the levels", BlendMode::LinearDodge, {0.4f, 0.4f, 0.4f, 0.5f},
         grey(200, 128)},
        {"destination colour off the levels", BlendMode::LinearDodge, {0.5f, 100.f / 255.f, 0.f, 1.f},
         grey(200, 128)},
        {"source colour off the levels", BlendMode::LinearDodge, grey(100, 255),
         {200.f / 255.f, 0.5f, 0.f, 128.f / 255.f}},
        {"source colour above 1", BlendMode::LinearDodge, grey(100, 255),
         {256.f / 255.f, 0.f, 0.f, 128.f / 255.f}},
    };
    for (const Decline& c : declines) {
        Rgba d = c.dst;
        EXPECT_FALSE(blend_pixel_special_fill_exact(d, c.src, c.mode)) << c.why;
        // Comparing bytes is stricter than comparing floats: it would also notice a zero that came
        // back with its sign changed.
        EXPECT_EQ(std::memcmp(&d, &c.dst, sizeof d), 0) << c.why;
    }
}

TEST(SpecialFillExact, DeclinesEveryModeOutsideTheSet) {
    for (int m = 0; m < 256; ++m) {
        const auto mode = BlendMode(m);
        Rgba d = grey(100, 255);
        const bool took = blend_pixel_special_fill_exact(d, grey(200, 128), mode);
        // Ties the blend to the predicate for each number from 0 to 255, so a mode added to one
        // and not to the other fails here.
        EXPECT_EQ(took, is_special_fill_mode(mode)) << "mode " << m;
        if (!took) {
            EXPECT_EQ(d, grey(100, 255)) << "mode " << m;
        }
    }
    // The loop above would also pass if both functions refused everything; this requires the eight
    // modes to be accepted.
    for (BlendMode m : kSpecialModes) EXPECT_TRUE(is_special_fill_mode(m));
}

TEST(SpecialFillExact, EveryExactInputGivesLevels) {
    // Over the whole grid of backdrop, source and a few fills and alphas, every result is a
    // level in 0 … 255 (no division by zero, no overflow).
    for (BlendMode m : kSpecialModes) {
        // Fills 1 and 254 are the outermost levels that are not declined, since 0 and 255 are
        // refused; likewise alpha 1 is the lowest usable one. The backdrop step of 3 still reaches
        // both ends, as 255 = 3·85.
        for (int f8 : {1, 64, 128, 254}) {
            for (int ad : {1, 128, 255}) {
                for (int db = 0; db <= 255; db += 3) {
                    for (int sc = 0; sc <= 255; ++sc) {
                        Rgba d = grey(db, ad);
                        // ASSERT rather than EXPECT, so the first failure ends a sweep of about
                        // two million blends instead of reporting each one.
                        ASSERT_TRUE(blend_pixel_special_fill_exact(d, grey(sc, f8), m));
                        // Red stands for the three channels because both inputs are grey.
                        const float v = d.r * 255.f;
                        ASSERT_GE(v, 0.f);
                        ASSERT_LE(v, 255.f);
                        // The cast drops the fraction, so adding 0.5 first gives the nearest whole
                        // number for the non-negative values let through above. 67 gives int(67.5)
                        // = 67 and passes; 66.7 gives int(67.2) = 67 and fails. The range checks
                        // come first because converting a NaN or a huge float to int is undefined.
                        ASSERT_EQ(v, float(int(v + 0.5f))) << int(m) << ' ' << f8 << ' ' << db << ' ' << sc;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane
