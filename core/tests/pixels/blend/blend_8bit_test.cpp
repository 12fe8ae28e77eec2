#include "pixels/blend/blend_8bit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixels/blend/blend_formulas.h"

namespace orvane {
namespace {

struct Case {
    BlendMode mode;
    int a;  // backdrop
    int x;  // source
    int want;
};

// div is integer division rounding down.
const Case kCases[] = {
    // Color Burn
    {BlendMode::ColorBurn, 255, 0, 255},  // a = 255 → 255, before the x = 0 rule
    {BlendMode::ColorBurn, 100, 0, 0},
    // (155·255 + 100) div 200 = 39625 div 200 = 198; 255 − 198 = 57
    {BlendMode::ColorBurn, 100, 200, 57},
    // (245·255 + 25) div 50 = 1250; max(0, 255 − 1250) = 0
    {BlendMode::ColorBurn, 10, 50, 0},
    // Color Dodge
    {BlendMode::ColorDodge, 0, 255, 0},  // a = 0 → 0, before the x = 255 rule
    {BlendMode::ColorDodge, 100, 255, 255},
    // (25500 + 155 div 2) div 155 = 25577 div 155 = 165
    {BlendMode::ColorDodge, 100, 100, 165},
    // (51000 + 27) div 55 = 927 → min 255
    {BlendMode::ColorDodge, 200, 200, 255},
    // Soft Light, lower half: Q = (2·100·155 + 255) div 510 = 31255 div 510 = 61;
    // 100 − ((510 − 200)·61 + 255) div 510 = 100 − 19165 div 510 = 100 − 37 = 63
    {BlendMode::SoftLight, 100, 50, 63},
    // upper half, d = 100/255 > .25: g = round(255·√.392157) = round(159.687) = 160;
    // 100 + ((160 − 100)·(800 − 512) + 255) div 510 = 100 + 17535 div 510 = 100 + 34 = 134
    {BlendMode::SoftLight, 100, 200, 134},
    // d = 50/255 = .196 ≤ .25: g = round(255·((16d − 12)·d + 4)·d) = round(113.110) = 113;
    // 50 + (63·508 + 255) div 510 = 50 + 32259 div 510 = 50 + 63 = 113
    {BlendMode::SoftLight, 50, 255, 113},
    {BlendMode::SoftLight, 77, 128, 77},  // 4·128 − 512 = 0: neutral
    // Hard Light: (4·100·50 + 255) div 510 = 20255 div 510 = 39
    {BlendMode::HardLight, 100, 50, 39},
    // 255 − ((510 − 200)·(511 − 400) + 255) div 510 = 255 − 34665 div 510 = 255 − 67 = 188
    {BlendMode::HardLight, 100, 200, 188},
    // 255 − (510·1 + 255) div 510 = 254 (the float form gives 255)
    {BlendMode::HardLight, 0, 255, 254},
    {BlendMode::HardLight, 90, 128, 90},  // 255 − ((510 − 180)·255 + 255) div 510 = 255 − 165 = 90
    // Vivid Light
    {BlendMode::VividLight, 200, 0, 0},  // x = 0 → 0 whatever the backdrop
    // s = (32640 + 128) div 256 = 128; 255 − (39525 + 64) div 128 = 255 − 309 → 0
    {BlendMode::VividLight, 100, 64, 0},
    // s = 51128 div 256 = 199; (55·255 + 99) div 199 = 14124 div 199 = 70; 255 − 70 = 185
    {BlendMode::VividLight, 200, 100, 185},
    {BlendMode::VividLight, 255, 100, 255},
    {BlendMode::VividLight, 0, 200, 0},
    {BlendMode::VividLight, 10, 255, 255},
    // t = (102000 − 65153) div 254 = 145, e = 110; (25500 + 55) div 110 = 232
    {BlendMode::VividLight, 100, 200, 232},
    // Linear Light: a + 2x − 256, clamped
    {BlendMode::LinearLight, 100, 128, 100},
    {BlendMode::LinearLight, 100, 127, 98},
    {BlendMode::LinearLight, 200, 200, 255},  // 344 → 255
    {BlendMode::LinearLight, 10, 50, 0},      // −146 → 0
    // Pin Light: min(100, (20400 + 128) div 256 = 80) = 80
    {BlendMode::PinLight, 100, 40, 80},
    // max(100, (102000 − 65153) div 254 = 145) = 145
    {BlendMode::PinLight, 100, 200, 145},
    {BlendMode::PinLight, 200, 200, 200},  // max(200, 145)
    // Hard Mix
    {BlendMode::HardMix, 128, 127, 255},
    {BlendMode::HardMix, 127, 128, 0},
    {BlendMode::HardMix, 200, 100, 255},
    {BlendMode::HardMix, 100, 100, 0},
    // Exclusion: 300 − 2·((40000 + 255) div 510 = 78) = 144
    {BlendMode::Exclusion, 100, 200, 144},
    // 510 − 2·(130305 div 510 = 255) = 0
    {BlendMode::Exclusion, 255, 255, 0},
    // Modes without an integer form: round(255·float)
    // Multiply: 255·(100/255)·(200/255) = 78.43 → 78
    {BlendMode::Multiply, 100, 200, 78},
    // Screen: 255·(.392157 + .784314 − .307574) = 221.57 → 222
    {BlendMode::Screen, 100, 200, 222},
    {BlendMode::Difference, 100, 200, 100},
    {BlendMode::Normal, 100, 200, 200},
    {BlendMode::Darken, 100, 200, 100},
};

TEST(Blend8bit, ChannelTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(blend_channel_8bit(c.mode, c.a, c.x), c.want)
            << "mode " << int(c.mode) << " a " << c.a << " x " << c.x;
    }
}

TEST(Blend8bit, ChannelsAreTakenFromTheirLevels) {
    auto level = [](int r, int g, int b) {
        return Rgb{float(r) / 255.f, float(g) / 255.f, float(b) / 255.f};
    };
    // Per channel from the table above: Hard Light (100, 50) → 39, (100, 200) → 188, (0, 255) → 254.
    EXPECT_EQ(blend_channels_8bit(BlendMode::HardLight, level(100, 100, 0), level(50, 200, 255)),
              level(39, 188, 254));
}

TEST(Blend8bit, ResultsStayOnTheByteRangeForEveryPair) {
    // Every formula must give a level for every pair of levels (no division by zero either).
    for (int m = 0; m < kBlendModeCount; ++m) {
        for (int a = 0; a <= 255; ++a) {
            for (int x = 0; x <= 255; ++x) {
                const int v = blend_channel_8bit(BlendMode(m), a, x);
                ASSERT_GE(v, 0) << m << ' ' << a << ' ' << x;
                ASSERT_LE(v, 255) << m << ' ' << a << ' ' << x;
            }
        }
    }
}

TEST(Blend8bit, IntegerFormsStayCloseToTheFloatForm) {
    // The integer forms follow 8-bit arithmetic and may differ from the float formula by
    // rounding, but a wrong constant or branch shows as a larger gap somewhere on the grid.
    // (The burns and dodges are left out: near their poles one level of input moves the
    // result by many. Hard Mix is left out: it differs on purpose at a + x = 255.)
    for (BlendMode m : {BlendMode::SoftLight, BlendMode::HardLight, BlendMode::LinearLight,
                        BlendMode::PinLight, BlendMode::Exclusion}) {
        int worst = 0;
        for (int a = 0; a <= 255; ++a) {
            for (int x = 0; x <= 255; ++x) {
                const float f = blend_channel_float(m, float(a) / 255.f, float(x) / 255.f);
                const int via_float = int(std::lround(255.f * f));
                worst = std::max(worst, std::abs(blend_channel_8bit(m, a, x) - via_float));
            }
        }
        EXPECT_LE(worst, 2) << "mode " << int(m);
    }
}

}  // namespace
}  // namespace orvane
