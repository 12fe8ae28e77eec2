// Patchwork: black stays black, alpha and clear pixels, W alone changing, one colour per
// cell up to its relief profile, the relief curve and the cell noise's range.
#include <gtest/gtest.h>

#include <cmath>

#include "gallery/gallery_test_setup.h"
#include "gallery/texture/patchwork.h"
#include "gallery/texture/texture_test_fixtures.h"

namespace orvane {
namespace {

// Tests the cell filter by properties that need no reference picture, after testing its two helper
// functions alone. The curve is checked at its knots and once between them, where 0.5 lies halfway
// from 0 to 0.2 and gives 0.1. The filter tests pass a pixel buffer with its rectangle, plus the
// rectangle to work on, and get back a buffer of the same layout. Colours are premultiplied, so a
// level is read only after dividing by alpha.
TEST(Patchwork, ReliefCurveAndCellNoise) {
    const std::pair<double, double> curve[] = {{0, 0}, {0.5, 0.1}, {1, 0.2}, {4, 0.6}, {8, 1.0}, {16, 2.47}, {25, 4.2}};
    for (auto [r, v] : curve) EXPECT_NEAR(patchwork_relief_strength(r), v, 1e-12) << r;
    // Each bound starts at the opposite end of the range, so the first value inside it replaces
    // both.
    double lo = 3.0, hi = -3.0;
    for (int32_t cy = 0; cy < 64; ++cy)
        for (int32_t cx = 0; cx < 64; ++cx) {
            const double v = patchwork_cell_noise(cx, cy, 0x48180AB7u);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_GE(lo, -3.0);
    EXPECT_LE(hi, 3.0);
    // Without a minimum spread over the 4096 cells, a constant noise would pass the range checks.
    EXPECT_LT(lo, -1.5);
    EXPECT_GT(hi, 1.5);
}

TEST(Patchwork, BlackStaysBlackAndOnlyWChanges) {
    const Rect r{0, 0, 40, 30};
    const std::vector<float> black = testing::flat_pixels(40, 30, 0.f, 0.f, 0.f, 0.7f);
    for (uint32_t size : {0u, 4u, 10u}) {
        const std::vector<float> out = apply_patchwork(GalleryBuffer{black, r}, r, size, 25.f);
        EXPECT_EQ(out, black) << size;
    }
    // The work area covers columns 5 to 54 and rows 6 to 45, but indexing still uses the buffer's
    // width of 70.
    const Rect buffer{0, 0, 70, 60}, work{5, 6, 50, 40};
    const std::vector<float> in = testing::dense_pixels(testing::gallery_test_picture(70, 60), buffer);
    const std::vector<float> out = apply_patchwork(GalleryBuffer{in, buffer}, work, 3, 12.f);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 70; ++x) {
            const size_t i = 4 * size_t(y * 70 + x);
            const bool inside = x >= 5 && x < 55 && y >= 6 && y < 46;
            if (!inside) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + size_t(c)], in[i + size_t(c)]);
                continue;
            }
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            // Clear pixels leave the loop here, before the division by alpha.
            if (!(a > 0.f)) {
                for (int c = 0; c < 3; ++c) ASSERT_EQ(out[i + size_t(c)], 0.f);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const float level = out[i + size_t(c)] / a * 255.f;
                ASSERT_NEAR(level, std::round(level), 2e-3f);
            }
        }
}

TEST(Patchwork, FlatColourGivesTheSameProfileInEveryCellUpToItsJitter) {
    // Relief 0 and a flat colour: within a cell the pixels follow M[rx] + M[ry] − 1, so
    // the cell's centre-most pixels (M = 1) are its brightest and the hue stays.
    const Rect r{0, 0, 30, 30};
    const std::vector<float> flat = testing::flat_pixels(30, 30, 0.8f, 0.4f, 0.2f, 1.f);
    const std::vector<float> out = apply_patchwork(GalleryBuffer{flat, r}, r, 5, 0.f);
    for (int32_t cy = 0; cy < 3; ++cy)
        for (int32_t cx = 0; cx < 3; ++cx) {
            // Cells are 10 pixels wide at this size. By the profile listed in the numpy peer,
            // offset 6 gets 1 + 1 − 1 = 1 of the cell's target and offset 1 gets 0.919 + 0.919 − 1
            // = 0.838.
            const float centre = out[4 * size_t((cy * 10 + 6) * 30 + cx * 10 + 6)];
            const float edge = out[4 * size_t((cy * 10 + 1) * 30 + cx * 10 + 1)];
            EXPECT_GT(centre, edge) << cx << "," << cy;
            const float* p = out.data() + 4 * size_t((cy * 10 + 6) * 30 + cx * 10 + 6);
            // Green is half of red in the input; the tolerance leaves room for rounding both to
            // whole levels.
            EXPECT_NEAR(p[1] / p[0], 0.5f, 0.02f);
        }
}

}  // namespace
}  // namespace orvane
