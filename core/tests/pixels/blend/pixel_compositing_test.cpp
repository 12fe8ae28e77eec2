#include "pixels/blend/pixel_compositing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "pixels/blend/blend_formulas.h"

namespace orvane {
namespace {

constexpr float kTol = 2e-6f;

Rgba px(float r, float g, float b, float a) { return {r, g, b, a}; }
// A pixel given in 8-bit levels.
Rgba lv(int r, int g, int b, int a) {
    return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
}

void expect_near(const Rgba& got, const Rgba& want, float tol = kTol) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

bool same_bits(const Rgba& x, const Rgba& y) {
    return std::memcmp(&x, &y, sizeof(Rgba)) == 0;
}

TEST(BlendPixelOver, NoEffectiveAlphaChangesNothingInAnyMode) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rgba dst = px(0.3f, 0.6f, 0.9f, 0.5f);
    struct Weight {
        float src_alpha;
        float opacity;
    };
    const Weight weights[] = {{0.f, 1.f}, {1.f, 0.f}, {0.7f, -0.5f}, {-1.f, 1.f}, {1.f, nan}, {nan, 1.f}};
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (const Weight& w : weights) {
            Rgba d = dst;
            blend_pixel_over(d, px(0.1f, 0.2f, 0.8f, w.src_alpha), BlendMode(m), w.opacity);
            EXPECT_TRUE(same_bits(d, dst)) << "mode " << m << " alpha " << w.src_alpha
                                           << " opacity " << w.opacity;
        }
    }
}

TEST(BlendPixelOver, TransparentDestinationTakesTheSourceColourInAnyMode) {
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (float da : {0.f, -0.25f}) {
            // A Multiply layer over nothing shows its own colour: alpha s = .5·.5 = .25.
            Rgba d = px(0.2f, 0.3f, 0.4f, da);
            blend_pixel_over(d, px(0.9f, 0.5f, 0.1f, 0.5f), BlendMode(m), 0.5f);
            EXPECT_EQ(d, px(0.9f, 0.5f, 0.1f, 0.25f)) << "mode " << m;
        }
    }
}

TEST(BlendPixelOver, OpacityAndSourceAlphaAreClampedTogether) {
    // opacity 2 · alpha .75 = 1.5 → s = 1; Normal over opaque gives the source.
    Rgba d = px(0.2f, 0.3f, 0.4f, 1.f);
    blend_pixel_over(d, px(0.9f, 0.5f, 0.1f, 0.75f), BlendMode::Normal, 2.f);
    EXPECT_EQ(d, px(0.9f, 0.5f, 0.1f, 1.f));
}

TEST(BlendPixelOver, ExactNormalMixesInIntegers) {
    // s = da = 128/255: ra = .501961 + (127/255)·(128/255) = .751957 → A8 = round(191.75) = 192;
    // t = round(255·128/192) = 170. Channels round(D8 + 170·(S8 − D8)/255 + .001):
    // r 0 + 170 = 170; g 255 − 170 = 85; b 100 + 0 = 100.
    Rgba d = lv(0, 255, 100, 128);
    blend_pixel_over(d, lv(255, 0, 100, 128), BlendMode::Normal, 1.f);
    EXPECT_EQ(d, lv(170, 85, 100, 192));
    // The same through an opacity: alpha 1 · opacity 128/255.
    Rgba e = lv(0, 255, 100, 128);
    blend_pixel_over(e, lv(255, 0, 100, 255), BlendMode::Normal, 128.f / 255.f);
    EXPECT_EQ(e, lv(170, 85, 100, 192));
}

TEST(BlendPixelOver, ExactBlendPathMixesInIntegers) {
    // Multiply, s8 = d8 = 128, D8 = (200, 100, 0), S8 = (100, 200, 255).
    // B = (20000/65025, 20000/65025, 0) → B8 = (78, 78, 0).
    // N = 127·128 + 255·128 = 48896, A8 = (97792 + 255) div 510 = 192;
    // q = (254·128 + 255) div 510 = 64; k = (192 + 510·64) div 384 = 85.
    // r: M = (102000 + 256·(78 − 200) + 255) div 510 = 71023 div 510 = 139;
    //    (2·(255·139 + (100 − 139)·85) + 255) div 510 = 64515 div 510 = 126
    // g: M = (51000 − 5632 + 255) div 510 = 89; (2·(22695 + 111·85) + 255) div 510 = 126
    // b: M = 255 div 510 = 0; (2·(255·85) + 255) div 510 = 43605 div 510 = 85
    Rgba d = lv(200, 100, 0, 128);
    blend_pixel_over(d, lv(100, 200, 255, 128), BlendMode::Multiply, 1.f);
    EXPECT_EQ(d, lv(126, 126, 85, 192));
}

TEST(BlendPixelOver, OpaqueSourceTakesTheFloatPathWithRoundedBlend) {
    // s = 1 over da = 128/255, colours exact: B rounded to (78, 78, 0).
    // g = 0, t = 127/255, u = 128/255, ra = 1:
    // r = (127·100 + 128·78)/65025 = 22684/65025; g = (127·200 + 128·78)/65025 = 35384/65025;
    // b = 127·255/65025 = 127/255.
    Rgba d = lv(200, 100, 0, 128);
    blend_pixel_over(d, lv(100, 200, 255, 255), BlendMode::Multiply, 1.f);
    expect_near(d, px(22684.f / 65025.f, 35384.f / 65025.f, 127.f / 255.f, 1.f));
}

TEST(BlendPixelOver, OpaqueOverOpaqueKeepsTheUnroundedBlend) {
    // s = da = 1: B is not rounded, the result is B = 200/255 · 100/255 = 20000/65025 itself.
    Rgba d = lv(200, 100, 0, 255);
    blend_pixel_over(d, lv(100, 200, 255, 255), BlendMode::Multiply, 1.f);
    EXPECT_FLOAT_EQ(d.r, (200.f / 255.f) * (100.f / 255.f));
    EXPECT_NE(d.r, 78.f / 255.f);
    EXPECT_EQ(d.a, 1.f);
}

TEST(BlendPixelOver, InexactAlphaWithExactColoursRoundsTheBlend) {
    // s = .5 and da = .5 are off the levels: float path, but the colours are exact, so B is
    // rounded to (78, 78, 0). g = t = u = .25, ra = .75:
    // r = .25·(200 + 100 + 78)/255/.75 = 126/255; g = (100 + 200 + 78)/765 = 126/255;
    // b = (0 + 255 + 0)/765 = 1/3. (Unrounded B would give r = 378.43/765.)
    Rgba d = lv(200, 100, 0, 0);
    d.a = 0.5f;
    blend_pixel_over(d, lv(100, 200, 255, 255), BlendMode::Multiply, 0.5f);
    expect_near(d, px(126.f / 255.f, 126.f / 255.f, 1.f / 3.f, 0.75f));
}

TEST(BlendPixelOver, FloatPathOffTheLevels) {
    // Screen, s = .5, da = .5: B = (.5 + .25 − .125, .25 + .5 − .125, .75 + .1 − .075)
    // = (.625, .625, .775); g = t = u = .25, ra = .75:
    // r = (.125 + .0625 + .15625)/.75 = .458333; g = (.0625 + .125 + .15625)/.75 = .458333;
    // b = (.1875 + .025 + .19375)/.75 = .541667.
    Rgba d = px(0.5f, 0.25f, 0.75f, 0.5f);
    blend_pixel_over(d, px(0.25f, 0.5f, 0.1f, 1.f), BlendMode::Screen, 0.5f);
    expect_near(d, px(0.458333f, 0.458333f, 0.541667f, 0.75f), 1e-6f);
}

// The standard formula co = s·(1 − da)·S + s·da·B + (1 − s)·da·D over ra, in double.
Rgba standard_composite(const Rgba& dst, const Rgba& src, BlendMode mode, float s) {
    const Rgb b = blend_mode_result(mode, {dst.r, dst.g, dst.b}, {src.r, src.g, src.b});
    const double da = dst.a;
    const double ra = s + (1.0 - s) * da;
    auto ch = [&](double d, double c, double bl) {
        return float((s * (1.0 - da) * c + s * da * bl + (1.0 - s) * da * d) / ra);
    };
    return {ch(dst.r, src.r, b.r), ch(dst.g, src.g, b.g), ch(dst.b, src.b, b.b), float(ra)};
}

TEST(BlendPixelOver, ExactPathsStayWithinALevelOfTheStandardFormula) {
    // The integer paths reach the standard formula through a rounded blend and two rounded
    // mixes; across modes and a grid of exact inputs they stay within a level and a half of it.
    // (Below alpha 64 the 8-bit result alpha itself is coarse: at da = 1/255, s = 51/255 the true
    // 51.8 becomes 52 and colours drift by almost two levels, as in any 8-bit engine.)
    const int levels[] = {0, 1, 37, 64, 127, 128, 200, 254, 255};
    const int alphas[] = {64, 128, 200, 254};
    float worst = 0.f;
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (int dv : levels) {
            for (int sv : levels) {
                for (int da : alphas) {
                    for (int sa : alphas) {
                        const Rgba dst = lv(dv, 255 - dv, dv / 2, da);
                        const Rgba src = lv(sv, sv / 3, 255 - sv, sa);
                        Rgba got = dst;
                        blend_pixel_over(got, src, BlendMode(m), 1.f);
                        const Rgba want = standard_composite(dst, src, BlendMode(m), src.a);
                        worst = std::max({worst, std::fabs(got.r - want.r), std::fabs(got.g - want.g),
                                          std::fabs(got.b - want.b), std::fabs(got.a - want.a)});
                    }
                }
            }
        }
    }
    EXPECT_LE(worst * 255.f, 1.5f);
}

TEST(BlendPixelOverUnit, IsOpacityOne) {
    const Rgba dsts[] = {lv(200, 100, 0, 128), px(0.5f, 0.25f, 0.75f, 0.5f), lv(10, 20, 30, 255),
                         px(0.1f, 0.2f, 0.3f, 0.f)};
    const Rgba srcs[] = {lv(100, 200, 255, 128), px(0.25f, 0.5f, 0.1f, 0.6f),
                         px(0.25f, 0.5f, 0.1f, 1.5f), px(0.25f, 0.5f, 0.1f, 0.f)};
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (const Rgba& d0 : dsts) {
            for (const Rgba& s : srcs) {
                Rgba a = d0;
                Rgba b = d0;
                blend_pixel_over(a, s, BlendMode(m), 1.f);
                blend_pixel_over_unit(b, s, BlendMode(m));
                EXPECT_TRUE(same_bits(a, b)) << "mode " << m;
            }
        }
    }
}

TEST(BlendPixelWithCoverage, BlendsColourAndLeavesAlpha) {
    // Multiply, x = .5·.8 = .4: B = (.25, .125, .375);
    // .6·D + .4·B = (.3 + .1, .15 + .05, .45 + .15) = (.4, .2, .6); alpha stays .3.
    Rgba d = px(0.5f, 0.25f, 0.75f, 0.3f);
    blend_pixel_with_coverage(d, px(0.5f, 0.5f, 0.5f, 0.8f), BlendMode::Multiply, 0.5f);
    expect_near(d, px(0.4f, 0.2f, 0.6f, 0.3f));
    EXPECT_EQ(d.a, 0.3f);
}

TEST(BlendPixelWithCoverage, NeverChangesAlphaInAnyMode) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (float da : {1.f, 0.5f, 128.f / 255.f, 0.f}) {
            for (float w : {1.f, 0.5f, 2.f, 0.f, nan}) {
                Rgba d = px(0.2f, 0.6f, 0.4f, da);
                const Rgba before = d;
                blend_pixel_with_coverage(d, px(0.9f, 0.1f, 0.5f, 0.7f), BlendMode(m), w);
                EXPECT_EQ(d.a, da) << "mode " << m;
                // A transparent destination and a zero or NaN weight leave everything.
                if (da == 0.f || w == 0.f || w != w) {
                    EXPECT_TRUE(same_bits(d, before)) << "mode " << m;
                }
            }
        }
    }
}

TEST(BlendPixelWithCoverage, PartialCoverageRoundsTheBlendOfExactColours) {
    // x = 128/255 < 1, colours exact: B rounded to (78, 78, 0):
    // r = (127·200 + 128·78)/65025 = 35384/65025; g = (127·100 + 128·78)/65025 = 22684/65025;
    // b = 0.
    Rgba d = lv(200, 100, 0, 255);
    blend_pixel_with_coverage(d, lv(100, 200, 255, 255), BlendMode::Multiply, 128.f / 255.f);
    expect_near(d, px(35384.f / 65025.f, 22684.f / 65025.f, 0.f, 1.f));
    // Full coverage: B itself, unrounded.
    Rgba e = lv(200, 100, 0, 255);
    blend_pixel_with_coverage(e, lv(100, 200, 255, 255), BlendMode::Multiply, 1.f);
    EXPECT_FLOAT_EQ(e.r, (200.f / 255.f) * (100.f / 255.f));
}

}  // namespace
}  // namespace orvane
