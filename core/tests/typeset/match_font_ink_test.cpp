// Match Font's ink isolation on pictures drawn here: gradients stay background, light and
// dark lettering alike, the recognised box, the 48-pixel limit; and the small image
// operations it shares (plane fit, trimmed bounds, area resampling).
#include "typeset/match_font_ink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orvane {
namespace {

using Paint = std::function<std::array<uint8_t, 3>(uint64_t x, uint64_t y)>;

std::vector<uint8_t> picture(uint64_t w, uint64_t h, const Paint& paint) {
    std::vector<uint8_t> px(w * h * 4);
    for (uint64_t y = 0; y < h; ++y)
        for (uint64_t x = 0; x < w; ++x) {
            const auto c = paint(x, y);
            uint8_t* p = &px[(y * w + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return px;
}

// Two bars of a "letter": x 20…29 and 40…49, y 30…69 (40 px of ink).
bool in_bars(uint64_t x, uint64_t y) { return y >= 30 && y < 70 && ((x >= 20 && x < 30) || (x >= 40 && x < 50)); }

TEST(MatchFontInk, TooSmallOrUniformPicturesHaveNoTarget) {
    EXPECT_FALSE(isolate_text_ink(picture(3, 200, [](auto, auto) { return std::array<uint8_t, 3>{0, 0, 0}; }), 3, 200,
                                  std::nullopt));
    EXPECT_FALSE(isolate_text_ink(picture(80, 60, [](auto, auto) { return std::array<uint8_t, 3>{90, 120, 200}; }),
                                  80, 60, std::nullopt));
    // Bytes fewer than the size claims are refused, not read past.
    EXPECT_FALSE(isolate_text_ink(std::vector<uint8_t>(100), 80, 60, std::nullopt));
}

TEST(MatchFontInk, AGradientStaysBackgroundForDarkAndLightText) {
    for (const bool light : {false, true}) {
        const auto px = picture(100, 100, [&](uint64_t x, uint64_t y) {
            const uint8_t ground = light ? uint8_t(20 + x / 2) : uint8_t(255 - x * 3 / 4);  // a ramp across
            const uint8_t ink = light ? 240 : 10;
            const uint8_t v = in_bars(x, y) ? ink : ground;
            return std::array<uint8_t, 3>{v, v, v};
        });
        const std::optional<InkTarget> t = isolate_text_ink(px, 100, 100, std::nullopt);
        ASSERT_TRUE(t) << light;
        // Cropped to the bars with a 3-pixel margin; the ramp left no ink.
        EXPECT_EQ(t->coverage.width, 30u + 6u) << light;
        EXPECT_EQ(t->coverage.height, 40u + 6u) << light;
        EXPECT_NEAR(t->bounds.bottom - t->bounds.top, 40.0, 1.0) << light;
        EXPECT_NEAR(t->bounds.right - t->bounds.left, 30.0, 1.0) << light;
        EXPECT_FLOAT_EQ(t->coverage.values[0], 0.f) << light;
        EXPECT_FLOAT_EQ(t->coverage.values[(3 + 20) * t->coverage.width + 3 + 5], 1.f) << light;
    }
}

TEST(MatchFontInk, TheBoxDropsSpecksOutsideItUnlessItTouchesNoInk) {
    const auto px = picture(120, 100, [](uint64_t x, uint64_t y) {
        const bool speck = x >= 100 && x < 104 && y >= 60 && y < 64;
        const uint8_t v = in_bars(x, y) || speck ? 0 : 255;
        return std::array<uint8_t, 3>{v, v, v};
    });
    const auto boxed = isolate_text_ink(px, 120, 100, TextBox{15, 25, 40, 50});
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->coverage.width, 36u);
    const auto far = isolate_text_ink(px, 120, 100, TextBox{0, 0, 5, 5});
    ASSERT_TRUE(far);
    EXPECT_EQ(far->coverage.width, 103u + 4u - 17u);  // bars and speck, 3-pixel margins
    EXPECT_EQ(far->coverage.height, 69u + 4u - 27u);
}

TEST(MatchFontInk, TallInkComesBackAbout48PixelsHigh) {
    for (const uint64_t tall : {200u, 40u}) {
        const auto px = picture(300, tall + 40, [&](uint64_t x, uint64_t y) {
            const uint8_t v = y >= 20 && y < 20 + tall && x >= 50 && x < 120 ? 0 : 255;
            return std::array<uint8_t, 3>{v, v, v};
        });
        const auto t = isolate_text_ink(px, 300, tall + 40, std::nullopt);
        ASSERT_TRUE(t) << tall;
        const double ink = t->bounds.bottom - t->bounds.top;
        EXPECT_NEAR(ink, tall > 48 ? 48.0 : double(tall), 1.0) << tall;
    }
}

TEST(MatchFontInk, OfTwoInkColoursAsCommonTheSmallerKeyWins) {
    // 400 pixels each, red 10 × 40, blue 20 × 20. Red ink's key is 8 × 256, blue ink's 8:
    // blue is the ink, red falls off its axis.
    const auto px = picture(100, 100, [](uint64_t x, uint64_t y) {
        if (y >= 30 && y < 70 && x >= 20 && x < 30) return std::array<uint8_t, 3>{255, 0, 0};
        if (y >= 30 && y < 50 && x >= 40 && x < 60) return std::array<uint8_t, 3>{0, 0, 255};
        return std::array<uint8_t, 3>{255, 255, 255};
    });
    const auto t = isolate_text_ink(px, 100, 100, std::nullopt);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->bounds.right - t->bounds.left, 20.0, 1.0);
    EXPECT_NEAR(t->bounds.bottom - t->bounds.top, 20.0, 1.0);
}

TEST(MatchFontInk, SmallImageOperations) {
    // A plane is found again exactly; one pixel gives its own colour, none gives white.
    std::vector<double> rgb(8 * 6 * 3);
    std::vector<uint64_t> all;
    for (uint64_t i = 0; i < 48; ++i) {
        const double x = double(i % 8), y = double(i / 8);
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = 10.0 * double(c) + 2.0 * x - 3.0 * y + 100.0;
        all.push_back(i);
    }
    const BackgroundPlane p = fit_background_plane(rgb, 8, all);
    EXPECT_NEAR(p.channel[2][0], 120.0, 1e-9);
    EXPECT_NEAR(p.channel[2][1], 2.0, 1e-9);
    EXPECT_NEAR(p.channel[2][2], -3.0, 1e-9);
    const uint64_t one[] = {9};
    EXPECT_NEAR(fit_background_plane(rgb, 8, one).channel[0][0], rgb[27], 1e-12);
    EXPECT_EQ(fit_background_plane(rgb, 8, {}).channel[1][0], 255.0);

    // Area resampling averages; 3 → 2 splits the middle sample.
    const CoverageImage row{3, 1, {0.f, 1.f, 0.5f}};
    const CoverageImage half = resample_area(row, 2, 1);
    EXPECT_FLOAT_EQ(half.values[0], (0.f + 0.5f * 1.f) / 1.5f);
    EXPECT_FLOAT_EQ(half.values[1], (0.5f * 1.f + 0.5f) / 1.5f);

    // Trimmed bounds: a solid 4 × 2 block inside zeros, 0.3 % trimmed at each end.
    CoverageImage block{10, 6, std::vector<float>(60, 0.f)};
    for (uint64_t y = 2; y < 4; ++y)
        for (uint64_t x = 3; x < 7; ++x) block.values[y * 10 + x] = 1.f;
    const auto b = trimmed_ink_bounds(block);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->top, 2.0 + 0.003 * 8 / 4, 1e-9);
    EXPECT_NEAR(b->bottom, 4.0 - 0.003 * 8 / 4, 1e-9);
    EXPECT_NEAR(b->left, 3.0 + 0.003 * 8 / 2, 1e-9);
    EXPECT_FALSE(trimmed_ink_bounds(CoverageImage{3, 3, std::vector<float>(9, 0.f)}));
    const CoverageImage cut = crop_coverage(block, 3, 2, 4, 2);
    EXPECT_EQ(cut.values, std::vector<float>(8, 1.f));
}

// The border's background: each rejection pass measures every border pixel against the
// plane of the pass before, the strays of the first pass included, so the median of the
// second pass counts them too. One row of grey pixels, whose plane is their mean (a row
// has no vertical slope to fit).
TEST(MatchFontInk, TheSecondRejectionPassMeasuresTheWholeBorder) {
    struct Case {
        std::vector<double> greys;
        double plane;  // the fitted grey
        double noise;
    };
    const double root3 = std::sqrt(3.0);
    std::vector<double> strays(10, 20.0);
    strays.insert(strays.end(), 8, 26.0);
    strays.insert(strays.end(), 5, 255.0);
    const Case cases[] = {
        // The five strays go in the first pass; in the second they push the median from the
        // ten pixels 20 to the eight pixels 26: the noise is 26's residual, not 20's.
        {strays, 408.0 / 18.0, (26.0 - 408.0 / 18.0) * root3},
        // Too few pixels to reject any: the plain fit and no noise.
        {{10.0, 200.0}, 105.0, 0.0},
        // A uniform border: nothing strays, the noise is 0.
        {std::vector<double>(6, 90.0), 90.0, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<double> rgb;
        std::vector<uint64_t> border;
        for (size_t i = 0; i < c.greys.size(); ++i) {
            rgb.insert(rgb.end(), 3, c.greys[i]);
            border.push_back(i);
        }
        const BorderBackground b = fit_border_background(rgb, c.greys.size(), border);
        for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(b.plane.channel[ch][0], c.plane, 1e-9) << c.greys.size();
        EXPECT_NEAR(b.noise, c.noise, 1e-9) << c.greys.size();
    }
}

}  // namespace
}  // namespace orvane
