/*
 * Checks the conversion between RGB, HSB and HSL at two levels: hsb_hsl_convert_pixel on single
 * colours, and the whole filter through run_engine. Modes are numbers, 0 for RGB, 1 for HSB and 2
 * for HSL, with "input" saying how the channels are read and "order" how they are written.
 * Hand-picked colours pin the rounding, and a numpy transcription in integer arithmetic then
 * covers every other mode pair on a picture.
 */
#include "filters/first_engine/hsb_hsl.h"

#include <gtest/gtest.h>

#include <string>

#include "filters/first_engine/first_engine_test_support.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// One conversion with its expected result. The fields r, g and b are the three output channels in
// the order mode's own meaning, so for HSB they hold hue, saturation and brightness.
struct ColourCase {
    const char* what;
    Rgba in;
    int32_t input, order;
    int32_t r, g, b;  // levels
};

TEST(HsbHslTest, KnownColoursConvertToTheirLevels) {
    // Hue runs over 256 steps, rounded: green at a third is 85.33 and gives 85, blue at two thirds
    // is 170.67 and gives 171. Lightness halves max + min, rounding down up to 255 and up beyond
    // it: red's 255 gives 127, while grey 128's 256 gives 128. Coming back, lightness 127 at full
    // saturation still has to reach 255 and 0.
    const ColourCase cases[] = {
        {"white to HSB", {1, 1, 1, 1}, 0, 1, 0, 0, 255},
        {"white to HSL", {1, 1, 1, 1}, 0, 2, 0, 0, 255},
        {"red to HSB", {1, 0, 0, 1}, 0, 1, 0, 255, 255},
        {"red to HSL", {1, 0, 0, 1}, 0, 2, 0, 255, 127},
        {"green's hue", {0, 1, 0, 1}, 0, 1, 85, 255, 255},
        {"blue's hue", {0, 0, 1, 1}, 0, 1, 171, 255, 255},
        {"grey 127 to HSL", {127 / 255.f, 127 / 255.f, 127 / 255.f, 1}, 0, 2, 0, 0, 127},
        {"grey 128 to HSL", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}, 0, 2, 0, 0, 128},
        {"HSB without saturation is a grey", {0.4f, 0.f, 200 / 255.f, 1}, 1, 0, 200, 200, 200},
        {"HSB without value is black", {0.7f, 1.f, 0.f, 1}, 1, 0, 0, 0, 0},
        {"HSB red back to RGB", {0.f, 1.f, 1.f, 1}, 1, 0, 255, 0, 0},
        {"HSL red back to RGB", {0.f, 1.f, 127 / 255.f, 1}, 2, 0, 255, 0, 0},
        {"an unknown mode acts as RGB", {0.2f, 0.4f, 0.6f, 1}, 7, 0, 51, 102, 153},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgba out = hsb_hsl_convert_pixel(c.in, c.input, c.order);
        // Exact equality works because the expected value is a whole level divided by 255.f; a
        // result off by one bit fails.
        EXPECT_EQ(out.r, float(c.r) / 255.f);
        EXPECT_EQ(out.g, float(c.g) / 255.f);
        EXPECT_EQ(out.b, float(c.b) / 255.f);
        EXPECT_EQ(out.a, c.in.a);
    }
}

TEST(HsbHslTest, OnlyRgbToRgbKeepsOffGridValuesAndAlphaStaysBitForBit) {
    const Rgba odd{0.123456f, 0.5f, 1.5f, 0.3333f};
    EXPECT_EQ(hsb_hsl_convert_pixel(odd, 0, 0), odd);
    // Equal modes are no shortcut outside RGB: HSB to HSB still goes through byte levels, so
    // 0.123456 (level 31.48) cannot survive.
    const Rgba requantised = hsb_hsl_convert_pixel(odd, 1, 1);
    EXPECT_NE(requantised, odd);
    EXPECT_EQ(requantised.a, odd.a);
    // NaN and out-of-range channels quantise as 0 and 1.
    const Rgba nan = hsb_hsl_convert_pixel(Rgba{std::nanf(""), -2.f, 3.f, 0.f}, 0, 7);
    EXPECT_EQ(nan, (Rgba{0.f, 0.f, 1.f, 0.f}));
}

TEST(HsbHslTest, TheFilterTruncatesItsModesAndHonoursTheSelection) {
    const TileMap tiles = testing::map_of({{0, 0, Rgba{1, 0, 0, 1}}, {1, 0, Rgba{1, 0, 0, 1}}});
    MaskTiles selection;
    selection.write_value(0, 0, 1.f);
    selection.write_value(1, 0, 0.5f);
    // Truncation turns 0.9 and 1.7 into 0 and 1, RGB to HSB, where red becomes (0, 1, 1). Rounding
    // would select HSB to HSL and read the same pixel as a colour with brightness 0, which is
    // black.
    const TileMap out = testing::run_engine("filter.other.hsb_hsl", tiles, &selection, {{"input", 0.9f}, {"order", 1.7f}},
                                            testing::document(2, 1));
    EXPECT_EQ(out.read_pixel(0, 0), (Rgba{0.f, 1.f, 1.f, 1.f}));
    // Halfway between red (1, 0, 0) and its converted value (0, 1, 1).
    EXPECT_EQ(out.read_pixel(1, 0), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
}

// The conversion written out in numpy, integer arithmetic on the byte planes of `a`.
constexpr const char* kNumpyHsbHsl = R"((exec('''
T = np.array([0, 7, 14, 21, 28, 34, 40, 47, 53, 59, 65, 71, 76, 82, 88, 93, 99, 104, 110, 115, 121,
              126, 132, 137, 142, 148, 153, 159, 165, 170, 176, 182, 187, 193, 199, 205, 211, 218,
              224, 231, 237, 244])
def ramp(x):
    r = np.zeros_like(x)
    r[(x <= 43) | (x >= 213)] = 255
    m = (x >= 44) & (x <= 85); r[m] = T[85 - x[m]]
    m = (x >= 172) & (x <= 212); r[m] = T[x[m] - 171]
    return r
def convert(a, inp, order):
    q = a.astype(np.int64); h, s, v = q[..., 0], q[..., 1], q[..., 2]
    if inp in (1, 2):
        if inp == 1:
            lo = ((255 - s) * v + 127) // 255; span = v - lo
        else:
            X = np.minimum(v, 255 - v) * s; hi = np.minimum(255, v + (X + 127) // 254); lo = v - X // 254
            span = hi - lo
        R = lo + (ramp(h) * span + 127) // 255
        G = lo + (ramp((h + 171) % 256) * span + 127) // 255
        B = lo + (ramp((h + 85) % 256) * span + 127) // 255
    else:
        R, G, B = h, s, v
    mx = np.maximum(np.maximum(R, G), B); mn = np.minimum(np.minimum(R, G), B); c = mx - mn
    cs = np.where(c == 0, 1, c).astype(np.float64)
    D = np.where(R == mx, np.mod((G - B) / cs, 6.0), np.where(G == mx, (B - R) / cs + 2, (R - G) / cs + 4))
    H = np.trunc(D * 256 / 6 + 0.5).astype(np.int64) % 256
    if order == 1:
        S = np.minimum(255, (c * 256) // np.maximum(mx, 1))
        out = (np.where(c == 0, 0, H), np.where(mx == 0, 0, S), mx)
    elif order == 2:
        t = mx + mn; L = np.where(t > 255, (t + 1) // 2, t // 2)
        S = np.minimum(255, (c * 256) // np.maximum(np.minimum(510 - t, t), 1))
        out = (np.where(c == 0, 0, H), np.where(c == 0, 0, S), L)
    else:
        out = (R, G, B)
    return np.stack(out, -1)
''', globals()) or convert(a, INPUT, ORDER)))";

// The peer reads one hue ramp three times, shifted by 171 for green and by 85 for blue: hue 85
// puts green at (85 + 171) % 256 = 0, the ramp's peak, and hue 171 does the same for blue.
TEST(HsbHslTest, EveryModePairMatchesANumpyTranscriptionExactly) {
    ORVANE_REQUIRE_PEER(testing::scipy_present());
    const testing::RgbBytes picture = testing::test_picture(97, 61, 8);
    const TileMap tiles = testing::layer_of(picture);
    for (int32_t input = 0; input < 3; ++input)
        for (int32_t order = 0; order < 3; ++order) {
            // RGB to RGB returns its input, which the bit-for-bit test above already holds.
            if (input == 0 && order == 0) continue;
            SCOPED_TRACE(std::to_string(input) + " → " + std::to_string(order));
            // Starts from a fresh copy for each pair because the replacements use the placeholders
            // up. The search is case-sensitive and so skips the lower-case parameters inside the
            // script; if a placeholder were missing, std::string::replace would throw.
            std::string expression = kNumpyHsbHsl;
            expression.replace(expression.find("INPUT"), 5, std::to_string(input));
            expression.replace(expression.find("ORDER"), 5, std::to_string(order));
            const TileMap out = testing::run_engine("filter.other.hsb_hsl", tiles, nullptr,
                                                    {{"input", float(input)}, {"order", float(order)}},
                                                    testing::document(97, 61));
            EXPECT_TRUE(testing::same_bytes(testing::bytes_of(out, 97, 61), testing::python_filter(picture, expression)));
        }
}

}  // namespace
}  // namespace orvane
