// Reticulation: the tone curve's numbers, the percentile levels, the density blend and its
// statistics, the band filter on flat ground, flat inputs, alpha and the 1/255 grid, and
// the same bytes on every run and pool size.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/reticulation.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

constexpr Rgb kBlack{0.f, 0.f, 0.f}, kWhite{1.f, 1.f, 1.f};

TEST(Reticulation, ToneCurveNumbers) {
    struct Case {
        float hi, lo, median, tone;
    };
    const Case cases[] = {
        {255, 0, 2.5f, 2},      // halfway between curve entries 2 and 2
        {255, 0, 254.5f, 183},  // halfway between 181 and 185
        {255, 0, 193, 134},     // the curve's dip stands
        {255, 0, 0, 0},         {255, 0, -3, 0},     {255, 0, 255, 185},   {200, 100, 150, 96},
        // Levels that meet or cross: 185 only at a median of 254 or 255.
        {100, 100, 253, 0},     {100, 100, 254, 185}, {100, 100, 255, 185}, {50, 100, 254, 185},
        {50, 100, 120, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(reticulation_tone(c.hi, c.lo, c.median), c.tone) << c.median;
}

TEST(Reticulation, LevelsArePercentilesOfTheCountedGreys) {
    std::vector<float> sorted(100);
    std::iota(sorted.begin(), sorted.end(), 0.f);
    EXPECT_EQ(reticulation_levels(sorted, 10.f, 20.f), (std::pair{10.f, 80.f}));
    EXPECT_EQ(reticulation_levels(sorted, 0.f, 0.f), (std::pair{0.f, 99.f}));  // the last value, not past it
    EXPECT_EQ(reticulation_levels(sorted, 50.f, 50.f), (std::pair{50.f, 50.f}));
    EXPECT_EQ(reticulation_levels({}, 10.f, 20.f), (std::pair{0.f, 255.f}));
}

TEST(Reticulation, DensityBlendAndStatistics) {
    // Density 50 is the last point: its row alone.
    const ReticulationBlend top = reticulation_blend(50.f);
    EXPECT_EQ(top.row, 6);
    EXPECT_EQ(top.weight, 1.f);
    const std::pair<float, ReticulationStatistics> row6[] = {
        {0.f, {92.1f, 4.5f}}, {90.f, {264.8f, 8.f}}, {52.5f, {192.05f, 9.9f}}, {200.f, {447.2f + 15.f, 8.f}}};
    for (const auto& [v, s] : row6) {
        const ReticulationStatistics got = reticulation_statistics(v, top);
        EXPECT_FLOAT_EQ(got.mean, s.mean) << v;
        EXPECT_FLOAT_EQ(got.deviation, s.deviation) << v;
    }
    // Density 3 sits on the first row's point: that row, the one above weighing nothing.
    const ReticulationBlend three = reticulation_blend(3.f);
    EXPECT_EQ(three.row, 1);
    EXPECT_EQ(three.weight, 0.f);
    EXPECT_FLOAT_EQ(reticulation_statistics(15.f, three).mean, 26.1f);
    // Below it the lower end is the level itself with no spread.
    const ReticulationBlend low = reticulation_blend(0.75f);
    EXPECT_EQ(low.row, 0);
    EXPECT_FLOAT_EQ(low.weight, 0.5f);
    const ReticulationStatistics s = reticulation_statistics(30.f, low);
    EXPECT_FLOAT_EQ(s.mean, 30.f + 0.5f * (44.3f - 30.f));
    EXPECT_FLOAT_EQ(s.deviation, 0.5f * 34.5f);
}

TEST(Reticulation, BandFilterKeepsFlatGround) {
    const std::vector<float> flat(40 * 30, 137.f);
    for (float v : reticulation_neighbour_pass(flat, 40, 30)) ASSERT_NEAR(v, 137.f, 1e-4f);
    // A lone value spreads with the weights along both axes.
    std::vector<float> pulse(9 * 9, 0.f);
    pulse[4 * 9 + 4] = 1.f;
    const std::vector<float> band = reticulation_neighbour_pass(pulse, 9, 9);
    EXPECT_NEAR(band[4 * 9 + 4], 2.f * 1.86f / 1.0000001f - 1.f, 1e-6f);
    EXPECT_NEAR(band[4 * 9 + 5], 1.86f / 1.0000001f, 1e-6f);  // offset −1 from the right neighbour
    EXPECT_NEAR(band[4 * 9 + 1], 0.24f / 1.0000001f, 1e-6f);  // offset 3
    EXPECT_NEAR(band[4 * 9 + 8], 0.28f / 1.0000001f, 1e-6f);  // offset −4
    EXPECT_EQ(band[4 * 9 + 0], 0.f);                         // offset 4 is outside the window
}

TEST(Reticulation, NoiseDependsOnPositionAlone) {
    EXPECT_EQ(reticulation_noise(17, -4), reticulation_noise(17, -4));
    double sum = 0.0, squares = 0.0;
    for (int32_t y = -100; y < 100; ++y)
        for (int32_t x = -100; x < 100; ++x) {
            const double g = reticulation_noise(x, y);
            sum += g;
            squares += g * g;
        }
    EXPECT_NEAR(sum / 40000.0, 0.0, 0.03);
    EXPECT_NEAR(squares / 40000.0, 1.0, 0.05);
}

TEST(Reticulation, FlatInputsAtDensityZero) {
    const Rect r{-12, -12, 60, 50};
    const auto flat = [&](float level) {
        std::vector<float> in;
        for (int32_t i = 0; i < r.width * r.height; ++i) in.insert(in.end(), {level, level, level, 1.f});
        return in;
    };
    // Flat grey: the levels meet and the tone is 0, all foreground.
    const std::vector<float> grey = flat(0.4f);
    const std::vector<float> dark =
        apply_reticulation(GalleryBuffer{grey, r}, {0, 0, 36, 26}, nullptr, 0.f, 10.f, 10.f, kBlack, kWhite);
    for (size_t i = 0; i < dark.size(); i += 4)
        ASSERT_EQ((std::array{dark[i], dark[i + 1], dark[i + 2], dark[i + 3]}), (std::array{0.f, 0.f, 0.f, 1.f}));
    // Flat white greys to 254: the tone is 185.
    const std::vector<float> white = flat(1.f);
    const std::vector<float> out =
        apply_reticulation(GalleryBuffer{white, r}, {0, 0, 36, 26}, nullptr, 0.f, 10.f, 10.f, kBlack, kWhite);
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_EQ(out[i], 185.f / 255.f) << i / 4;
        ASSERT_EQ(out[i + 3], 1.f);
    }
}

TEST(Reticulation, KeepsAlphaClearsTransparentPixelsAndStaysOnTheGrid) {
    const Rect r{0, 0, 64, 48};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(64, 48), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& in = read.value();
    for (float density : {0.f, 2.f, 12.f, 30.f, 50.f}) {
        const std::vector<float> out =
            apply_reticulation(GalleryBuffer{in, r}, {4, 4, 56, 40}, nullptr, density, 5.f, 15.f, kBlack, kWhite);
        int levels = 0;
        float last = -1.f;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
                continue;
            }
            ASSERT_EQ(out[i], out[i + 1]);
            ASSERT_EQ(out[i], out[i + 2]);
            const float level = out[i] / a * 255.f;
            ASSERT_NEAR(level, std::round(level), 1e-3f);
            if (level != last) ++levels, last = level;
        }
        EXPECT_GT(levels, 4) << density;
    }
}

TEST(Reticulation, SelectionLimitsThePercentilesAndItsBytesStayOnOneThread) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 260);
    MaskTiles left;
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 120; ++x) left.write_value(x, y, 1.f);
    const ParamMap params{{"density", 30.f}, {"foreground_level", 12.f}, {"background_level", 20.f}};
    const OpContext context{{0, 0, 300, 260}, {0.9f, 0.1f, 0.f}, {0.f, 0.3f, 1.f}};
    const ApplyOpResult all = apply_op("filter.sketch.reticulation", tiles, nullptr, params, context);
    const ApplyOpResult again = apply_op("filter.sketch.reticulation", tiles, nullptr, params, context);
    const ApplyOpResult one = [&] {
        ScopedPoolSize single(1);
        return apply_op("filter.sketch.reticulation", tiles, nullptr, params, context);
    }();
    const ApplyOpResult part = apply_op("filter.sketch.reticulation", tiles, &left, params, context);
    ASSERT_TRUE(all.ok() && again.ok() && one.ok() && part.ok());
    EXPECT_TRUE(testing::same_pixels(*all, *again));
    EXPECT_TRUE(testing::same_pixels(*all, *one));
    EXPECT_FALSE(testing::same_pixels(*all, tiles));
    for (int32_t y = 0; y < 260; y += 7)
        for (int32_t x = 120; x < 300; x += 5) ASSERT_EQ(part->read_pixel(x, y).r, tiles.read_pixel(x, y).r);
}

TEST(ReticulationSample, CountsVisibleSelectedPixelsInsideTheWorkRectangle) {
    // A 3 × 2 buffer at (10, 20): pixel 1 is clear, pixel 2 lies right of the work
    // rectangle, pixel 3 is unselected.
    std::vector<float> rgba(6 * 4, 1.f);
    rgba[4 * 1 + 3] = 0.f;
    const GalleryBuffer buffer{rgba, Rect{10, 20, 3, 2}};
    const Rect work{10, 20, 2, 2};
    const std::vector<float> values{0.f, 1.f, 2.f, 3.f, 4.f, 5.f};
    EXPECT_EQ(collect_gallery_floats(values, buffer, work, nullptr), (std::vector<float>{0.f, 3.f, 4.f}));
    MaskTiles selection;
    for (int32_t x = 10; x < 13; ++x) selection.write_value(x, 20, 1.f);
    selection.write_value(11, 21, 0.25f);
    EXPECT_EQ(collect_gallery_floats(values, buffer, work, &selection), (std::vector<float>{0.f, 4.f}));
}

}  // namespace
}  // namespace orvane
