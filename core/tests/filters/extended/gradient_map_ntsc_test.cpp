/*
 * Tests two colour adjustments that work pixel by pixel: the gradient map, which replaces a colour
 * by the gradient's colour at its luminance, and the NTSC limiter, which lowers colours that are
 * too saturated. The gradient tests call gradient_map_pixel_pass with settings from black_white
 * and take expected values from gradient_sample, so they check the mapping and not the shape of
 * the gradient. The NTSC tests go from single colours and limit table entries up to whole tiles
 * with a selection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "filters/extended/extended_test_support.h"
#include "filters/extended/gradient_map_op.h"
#include "filters/extended/ntsc_colors_op.h"
#include "model/gradient_record.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

GradientMapSettings black_white(bool reverse, bool dither) {
    GradientMapSettings s;
    s.gradient = builtin_basic_gradient(2);
    s.method = gradient_map_method(1.f);  // "Linear"
    s.reverse = reverse;
    s.dither = dither;
    return s;
}

// Stand for the context's foreground and background, which the sampler takes as arguments for each
// call.
const Rgb kFg{0.f, 0.f, 0.f}, kBg{1.f, 1.f, 1.f};

TEST(GradientMapTest, BlackWhiteReversedIsTheNegative) {
    TileMap tiles;
    const float greys[] = {0.f, 1.f, 0.5f};
    for (int32_t x = 0; x < 3; ++x) tiles.write_pixel(x, 0, Rgba{greys[x], greys[x], greys[x], 1.f});
    tiles.write_pixel(3, 0, Rgba{1.f, 1.f, 1.f, 0.4f});
    const TileMap out = gradient_map_pixel_pass(tiles, nullptr, black_white(true, false), kFg, kBg);
    // gradient_sample is not given the reverse flag, so the expected position is turned round by
    // hand as 1 − grey.
    const GradientMapSettings s = black_white(true, false);
    for (int32_t x = 0; x < 3; ++x) {
        const Rgba p = out.read_pixel(x, 0);
        // White turns black and black white; between, the gradient's own colour at 1 − luminance.
        EXPECT_EQ(p.r, gradient_sample(s.gradient, 1.f - greys[x], kFg, kBg, s.method).r) << x;
        // The two ends are exact, but the gradient need not be a straight line between them, so
        // grey 0.5 is compared with the sampler alone.
        if (x < 2) {
            EXPECT_NEAR(p.r, 1.f - greys[x], 1e-6f) << x;
        }
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.a, 1.f);
    }
    // A half-transparent pixel maps by its stored luminance and keeps its alpha.
    EXPECT_NEAR(out.read_pixel(3, 0).r, 0.f, 1e-4f);
    EXPECT_EQ(out.read_pixel(3, 0).a, 0.4f);
    // Transparent pixels keep their colour.
    EXPECT_EQ(out.read_pixel(10, 10), (Rgba{0.f, 0.f, 0.f, 0.f}));
}

TEST(GradientMapTest, DitherStaysWithinOneLevelAndRepeats) {
    TileMap tiles;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) tiles.write_pixel(x, y, Rgba{0.4f, 0.4f, 0.4f, 1.f});
    const TileMap plain = gradient_map_pixel_pass(tiles, nullptr, black_white(false, false), kFg, kBg);
    const TileMap a = gradient_map_pixel_pass(tiles, nullptr, black_white(false, true), kFg, kBg);
    const TileMap b = gradient_map_pixel_pass(tiles, nullptr, black_white(false, true), kFg, kBg);
    // The dither pattern must be the same for the same input, so it cannot depend on a random
    // state carried from one pass to the next.
    EXPECT_TRUE(testing::same_pixels(a, b));
    bool differs = false;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const Rgba p = plain.read_pixel(x, y), d = a.read_pixel(x, y);
            ASSERT_EQ(p, plain.read_pixel(0, 0));  // equal colours, equal results without dither
            // One 8-bit level is 1/255, about 0.0039; the extra 1e-6 allows for float rounding.
            ASSERT_LE(std::fabs(d.r - p.r), 1.f / 255.f + 1e-6f);
            // Red and blue get the same offset, so the dither does not tint a grey.
            ASSERT_EQ(d.r, d.b);
            differs = differs || d.r != p.r;
        }
    // Without this check, a dither that does nothing would satisfy the bounds above.
    EXPECT_TRUE(differs);
}

TEST(GradientMapTest, TilesWithoutMaskTilesStayShared) {
    TileMap tiles;
    tiles.write_pixel(10, 10, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    // Column 300 falls in the second tile, column 10 in the first, and the selection has a tile
    // for the first alone.
    tiles.write_pixel(300, 10, Rgba{0.2f, 0.2f, 0.2f, 1.f});
    MaskTiles selection;
    selection.write_value(10, 10, 0.5f);
    const TileMap out = gradient_map_pixel_pass(tiles, &selection, black_white(true, false), kFg, kBg);
    // Compares the tile storage and not the pixels: a tile outside the selection must be passed on
    // without a copy.
    EXPECT_EQ(out.shared_tile(1, 0), tiles.shared_tile(1, 0));
    EXPECT_NE(out.shared_tile(0, 0), tiles.shared_tile(0, 0));
    const GradientMapSettings s = black_white(true, false);
    const float mapped = gradient_sample(s.gradient, 0.8f, kFg, kBg, s.method).r;
    // Reversed, grey 0.2 is looked up at 0.8. Were the gradient's colour there exactly 0.8, half
    // selection would give 0.2 + 0.5 · 0.6 = 0.5.
    EXPECT_NEAR(out.read_pixel(10, 10).r, 0.2f + 0.5f * (mapped - 0.2f), 1e-6f);
    // A selection without tiles changes nothing.
    const MaskTiles none;
    // An empty selection differs from a null one: null means that everything is selected, empty
    // that nothing is.
    EXPECT_TRUE(gradient_map_pixel_pass(tiles, &none, black_white(true, false), kFg, kBg).shares_all_tiles_with(tiles));
}

TEST(GradientMapTest, ForegroundToBackgroundFollowsTheContextColours) {
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{0.f, 0.f, 0.f, 1.f});
    tiles.write_pixel(1, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    OpContext ctx = testing::canvas_context(2, 1);
    ctx.foreground = Rgb{1.f, 0.f, 0.f};
    ctx.background = Rgb{0.f, 0.f, 1.f};
    // Gradient 0 runs from foreground to background, so black must turn red and white must turn
    // blue.
    ApplyOpResult out = gradient_map_tiles(tiles, nullptr, {{"gradient", 0.f}, {"method", 2.f}}, ctx);
    ASSERT_TRUE(out.ok());
    EXPECT_NEAR(out.value().read_pixel(0, 0).r, 1.f, 1e-4f);
    EXPECT_NEAR(out.value().read_pixel(1, 0).b, 1.f, 1e-4f);
}

TEST(NtscColorsTest, SafeColoursOfTheTellingCases) {
    struct Case {
        std::array<float, 3> in, want;
    };
    // A limited colour comes back in whole 8-bit levels: in {1, 0.01, 0} the green of 2.55 levels
    // becomes 2/255. A colour within the limits keeps its floats untouched, such as 0.02, which is
    // 5.1 levels.
    const Case cases[] = {
        {{1.f, 0.f, 0.f}, {181.f / 255.f, 0.f, 0.f}},
        {{0.f, 1.f, 0.f}, {0.f, 210.f / 255.f, 0.f}},
        {{0.f, 0.f, 1.f}, {0.f, 0.f, 1.f}},
        {{0.f, 1.f, 1.f}, {0.f, 181.f / 255.f, 181.f / 255.f}},
        {{1.f, 0.f, 1.f}, {210.f / 255.f, 0.f, 210.f / 255.f}},
        {{1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}},
        {{0.5f, 0.f, 0.f}, {0.5f, 0.f, 0.f}},
        {{1.f, 0.01f, 0.f}, {217.f / 255.f, 2.f / 255.f, 0.f}},
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {{1.f, 0.02f, 0.0161f}, {1.f, 0.02f, 0.0161f}},  // weakest channel at 4.1 of 255
    };
    for (const Case& c : cases) {
        const std::array<float, 3> got = ntsc_safe_color(c.in[0], c.in[1], c.in[2]);
        // Exact comparison works because the expected values are written as the same division by
        // 255.f.
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(got[k], c.want[k]) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
}

TEST(NtscColorsTest, LimitTableEndsAndGaps) {
    struct Case {
        int32_t o, r, t;
        float want;
    };
    // Some rows rise and fall again, such as 210, 230 and 181 along {2, 0}, so the ends alone
    // would not pin them. A limit of 256 lies above the top level of 255, so no channel can reach
    // it.
    const Case cases[] = {
        {0, 0, 0, 181}, {0, 0, 9, 251}, {0, 0, 10, 256}, {0, 3, 0, 247}, {1, 0, 1, 242}, {1, 2, 5, 256},
        {2, 0, 0, 210}, {2, 0, 30, 230}, {2, 0, 255, 181}, {2, 1, 1, 253}, {2, 1, 50, 256}, {2, 1, 137, 254},
        {2, 1, 255, 218}, {3, 0, 144, 256}, {3, 0, 145, 254}, {3, 0, 255, 181}, {3, 3, 255, 247},
        {4, 0, 255, 210}, {4, 1, 255, 253}, {5, 0, 0, 181}, {5, 0, 90, 230}, {5, 0, 255, 210},
        {5, 1, 1, 217}, {5, 1, 22, 254}, {5, 1, 100, 256}, {5, 1, 248, 254}, {5, 1, 255, 253},
        {5, 2, 10, 254}, {5, 3, 5, 254}, {0, 4, 0, 256},
    };
    for (const Case& c : cases) EXPECT_EQ(ntsc_limit_lookup(c.o, c.r, c.t), c.want) << c.o << " " << c.r << " " << c.t;
}

TEST(NtscColorsTest, TilesKeepAlphaAndFollowTheSelection) {
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 0.7f});
    tiles.write_pixel(1, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    MaskTiles selection;
    selection.write_value(0, 0, 1.f);
    selection.write_value(1, 0, 0.5f);
    ApplyOpResult out = ntsc_colors_tiles(tiles, &selection, {}, testing::canvas_context(2, 1));
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.value().read_pixel(0, 0), (Rgba{181.f / 255.f, 0.f, 0.f, 0.7f}));
    // Half selected, red ends midway between 1 and 181/255, at about 0.855. The pixel before it
    // shows that the limit applies to the stored colour, whatever the alpha.
    EXPECT_NEAR(out.value().read_pixel(1, 0).r, 0.5f * (1.f + 181.f / 255.f), 1e-6f);
}

}  // namespace
}  // namespace orvane
