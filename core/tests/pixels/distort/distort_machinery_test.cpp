/*
 * Tests the parts that distortions are built from: cubic weights, a pixel source that samples
 * between pixels, the driver that runs a kernel over rows, and the offset tables for waves and
 * ripples. The source picks whole-level or continuous sampling from its data, and the driver hands
 * that source to the kernel for one row at a time. The tables are checked against values worked
 * out by hand or from their own terms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixels/distort/cubic_weights.h"
#include "pixels/distort/distort_fields.h"
#include "pixels/distort/distort_source.h"

namespace orvane {
namespace {

TEST(CubicWeightsTest, WholeAndHalfPositions) {
    const CubicSample at2 = cubic_weights(2.0);
    // The four weights belong to pixels first to first + 3, so position 2 starts at 1 and its full
    // weight falls on the second.
    EXPECT_EQ(at2.first, 1);
    EXPECT_EQ(at2.weights, (std::array<float, 4>{0.f, 1.f, 0.f, 0.f}));
    const CubicSample half = cubic_weights(2.5);
    EXPECT_EQ(half.first, 1);
    EXPECT_EQ(half.weights, (std::array<float, 4>{-0.09375f, 0.59375f, 0.59375f, -0.09375f}));
    // NaN gives the same first pixel as position 0 would.
    EXPECT_EQ(cubic_weights(std::nan("")).first, -1);
    // Floor, not truncation: −0.25 lies in cell −1, and one pixel before that is −2. Truncating
    // would give −1.
    EXPECT_EQ(cubic_weights(-0.25).first, -2);
}

TEST(DistortSourceTest, QuantisedSamplingRoundsHalvesTowardZero) {
    // Two pixels 5 levels apart: halfway gives 2 more levels, not 3.
    std::vector<float> buf = {10 / 255.f, 10 / 255.f, 15 / 255.f, 1.f, 15 / 255.f, 5 / 255.f, 10 / 255.f, 1.f};
    const DistortSource s = make_distort_source(buf, 2, 1);
    ASSERT_TRUE(s.quantised);
    float out[4];
    // Pixel centres lie at halves, so x = 1.0 is midway between the two pixels and y = 0.5 is on
    // the row. The 2.5 level step is cut to 2 in either direction: red 10 + 2, green 10 − 2, blue
    // 15 − 2.
    s.sample(1.0, 0.5, out);
    EXPECT_EQ(out[0], 12 / 255.f);
    EXPECT_EQ(out[1], 8 / 255.f);
    EXPECT_EQ(out[2], 13 / 255.f);
    // Beyond the rectangle the edge pixels are read.
    s.sample(-40.0, 9.0, out);
    EXPECT_EQ(out[0], 10 / 255.f);
    // One value off the grid: the continuous path.
    buf[0] = 10.5f / 255.f;
    const DistortSource fine = make_distort_source(buf, 2, 1);
    // A single value off the grid switches the whole source: red is now (10.5 + 15) / 2 = 12.75,
    // with no rounding.
    ASSERT_FALSE(fine.quantised);
    fine.sample(1.0, 0.5, out);
    EXPECT_NEAR(out[0], 12.75f / 255.f, 1e-6f);
}

TEST(DistortSourceTest, EmptyRectangleGivesTheLayerBack) {
    TileMap tiles;
    tiles.write_pixel(3, 3, Rgba{1.f, 0.f, 0.f, 1.f});
    Result<TileMap> out = distort_tiles_by_rows(tiles, Rect{0, 0, 0, 5}, [](const DistortSource&, int32_t, float*) {
        ADD_FAILURE() << "no row runs";
    });
    ASSERT_TRUE(out.ok());
    // Sharing the tiles shows that the early way out copies no pixels.
    EXPECT_TRUE(out.value().shares_all_tiles_with(tiles));
}

TEST(DistortSourceTest, RowsTheKernelLeavesAloneComeOutTransparent) {
    TileMap tiles;
    for (int32_t x = 0; x < 4; ++x) tiles.write_pixel(x, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    // This kernel writes nothing, so the result depends on the row memory being zeroed before the
    // call.
    Result<TileMap> out = distort_tiles_by_rows(tiles, Rect{0, 0, 4, 1}, [](const DistortSource&, int32_t, float*) {});
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(out.value().alpha_bounds().has_value());
}

TEST(WaveFieldsTest, GeneratorsFollowSeedAndType) {
    const auto a = wave_generators(7, 5, 10.f, 120.f, 5.f, 35.f, 1);
    const auto b = wave_generators(7, 5, 10.f, 120.f, 5.f, 35.f, 1);
    const auto sine = wave_generators(7, 5, 10.f, 120.f, 5.f, 35.f, 0);
    const auto other = wave_generators(8, 5, 10.f, 120.f, 5.f, 35.f, 1);
    ASSERT_EQ(a.size(), 5u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].wavelength, b[i].wavelength);
        EXPECT_EQ(a[i].phase_h, b[i].phase_h);
        // Type 0 uses the same random draws with doubled ranges. Doubling a float is exact, so
        // equality can be asked for.
        EXPECT_EQ(sine[i].wavelength, 2.f * a[i].wavelength);
        EXPECT_EQ(sine[i].amplitude, 2.f * a[i].amplitude);
        EXPECT_NE(other[i].phase_v, a[i].phase_v);
        EXPECT_GE(a[i].phase_h, 0.f);
        EXPECT_LT(a[i].phase_h, 1.f);
    }
}

TEST(WaveFieldsTest, SquareAndTriangleProfiles) {
    const WaveGenerator g{20.f, 10.f, 0.f, 0.f};
    const std::vector<float> square = wave_offset_table(0.5f, {&g, 1}, 2, true, 40);
    for (int32_t i = 0; i < 40; ++i) {
        // Samples sit at pixel centres: i = 9 gives 0.475 and +5, i = 10 gives 0.525 and −5, where
        // 5 is the scale 0.5 times the amplitude 10.
        const float t = std::fmod((float(i) + 0.5f) / 20.f, 1.f);
        EXPECT_EQ(square[size_t(i)], t < 0.5f ? 5.f : -5.f) << i;
    }
    const WaveGenerator tri{1.f, 1.f, 0.f, 0.f};
    // (i + 0.5) / 1 + 0 has fraction 0.5: the triangle's top.
    EXPECT_EQ(wave_offset_table(1.f, {&tri, 1}, 1, false, 3), (std::vector<float>{1.f, 1.f, 1.f}));
}

TEST(RippleFieldsTest, LatticeOriginAndZeroAmount) {
    for (int32_t size : {0, 1, 2}) {
        const RippleTerms terms = ripple_terms(size);
        const auto table = ripple_offset_table(terms, 2.f);
        ASSERT_EQ(table.size(), 9801u);
        // Entry 0 is position zero, where a term is left with only its phase: amplitude ·
        // cos(phase), summed and scaled by the amount 2.
        float sx = 0.f, sy = 0.f;
        for (const RippleTerm& t : terms.x) sx += t.amplitude * std::cos(t.phase);
        for (const RippleTerm& t : terms.y) sy += t.amplitude * std::cos(t.phase);
        EXPECT_NEAR(table[0].first, 2.f * sx, 1e-5f);
        EXPECT_NEAR(table[0].second, 2.f * sy, 1e-5f);
        for (const auto& [dx, dy] : ripple_offset_table(terms, 0.f)) {
            ASSERT_EQ(dx, 0.f);
            ASSERT_EQ(dy, 0.f);
        }
    }
    EXPECT_EQ(ripple_terms(0).x.size(), 8u);
    EXPECT_EQ(ripple_terms(1).x.size(), 12u);
    // A size outside 0 to 2 gets as many terms as size 1.
    EXPECT_EQ(ripple_terms(7).x.size(), 12u);
    EXPECT_EQ(ripple_terms(2).y.size(), 5u);
}

}  // namespace
}  // namespace orvane
