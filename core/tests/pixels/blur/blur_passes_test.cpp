/*
 * Runs the separable blur passes on small buffers whose results can be worked out by hand, then
 * the blurs built from them. Two border rules run through the expectations: kernel passes repeat
 * the edge pixel, so a constant image stays constant, while box passes count zeros beyond the
 * line, so it fades there. That difference also reveals which of the two a blur chose for a given
 * radius. A buffer that starts on the 8-bit grid is rounded back onto it after each pass, so
 * spikes such as 0.7001 are used where exact products are wanted. The blurs work in place, whereas
 * the single passes write to a second buffer.
 */
#include "pixels/blur/blur_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/parallel.h"

namespace orvane {
namespace {

// The value goes into all four channels, so at() may look at alpha alone and still see the spike.
std::vector<float> single_pixel(int32_t w, int32_t h, int32_t x, int32_t y, float v) {
    std::vector<float> b(size_t(w) * size_t(h) * 4, 0.f);
    for (int c = 0; c < 4; ++c) b[(size_t(y) * w + x) * 4 + c] = v;
    return b;
}

std::vector<float> constant(int32_t w, int32_t h, float v) { return std::vector<float>(size_t(w) * size_t(h) * 4, v); }

float at(const std::vector<float>& b, int32_t w, int32_t x, int32_t y, int c = 3) { return b[(size_t(y) * w + x) * 4 + c]; }

// The result is h wide and w high: pixel (x, y) moves to (y, x) with its four channels kept in
// order.
std::vector<float> transpose(const std::vector<float>& b, int32_t w, int32_t h) {
    std::vector<float> t(b.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) t[(size_t(x) * h + y) * 4 + c] = b[(size_t(y) * w + x) * 4 + c];
    return t;
}

TEST(BoxPass, SinglePixelSpreadsEvenlyAndEdgesDivideByTheFullWindow) {
    const int32_t w = 11;
    const auto src = single_pixel(w, 1, 5, 0, 1.f);
    std::vector<float> dst(src.size());
    box_pass_rows(src, dst, w, 1, 2);
    // Half width 2 means a window of 5, so the spike at 5 reaches x = 3 to 7 with a fifth each.
    for (int32_t x = 0; x < w; ++x) EXPECT_EQ(at(dst, w, x, 0), (x >= 3 && x <= 7) ? float(1.0 / 5.0) : 0.f) << x;
    const auto edge = single_pixel(w, 1, 0, 0, 1.f);
    box_pass_rows(edge, dst, w, 1, 2);
    // Just three of the five window pixels exist at x = 0, yet the divisor stays 5, not 3.
    EXPECT_EQ(at(dst, w, 0, 0), float(1.0 / 5.0));
    EXPECT_EQ(at(dst, w, 2, 0), float(1.0 / 5.0));
    EXPECT_EQ(at(dst, w, 3, 0), 0.f);
}

TEST(BoxPass, ColumnsMatchRowsOfTheTransposedBuffer) {
    // 37 columns: not a multiple of the column block.
    const int32_t w = 37, h = 23;
    std::vector<float> src(size_t(w) * h * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 7919) % 1000) / 999.f;
    std::vector<float> cols(src.size()), rows_t(src.size());
    box_pass_columns(src, cols, w, h, 4);
    // The sides are passed as h, w because the transposed buffer has them swapped.
    box_pass_rows(transpose(src, w, h), rows_t, h, w, 4);
    // Exact equality holds only if both passes add and divide in the same way, so a change to the
    // arithmetic of one has to be made in the other.
    EXPECT_EQ(transpose(cols, w, h), rows_t);
}

TEST(KernelPass, EdgesReplicate) {
    const std::vector<float> taps = {0.25f, 0.5f, 0.25f};
    // One pixel wide: every tap reads the same pixel, so it comes back times the sum.
    std::vector<float> one = {0.2f, 0.4f, 0.6f, 0.8f, 1.f, 1.f, 1.f, 1.f};
    std::vector<float> out(one.size());
    kernel_pass_rows(one, out, 1, 2, taps);
    EXPECT_EQ(out, one);
    const auto flat = constant(9, 5, 0.5f);
    std::vector<float> o2(flat.size());
    kernel_pass_columns(flat, o2, 9, 5, taps);
    EXPECT_EQ(o2, flat);
    // An empty kernel must write zeros; o2 still holds the 0.5 of the pass before, so skipping the
    // write would show.
    kernel_pass_rows(flat, o2, 9, 5, std::vector<float>{});
    EXPECT_EQ(o2, constant(9, 5, 0.f));
}

TEST(ConvolveBufferSeparable, StaysOnTheEightBitGridOnlyWhenItStartsThere) {
    // Radius 1.0 is planned as a table kernel and 3.0 as boxes, so both branches are covered.
    for (float radius : {1.0f, 3.0f}) {
        const auto kernel = *build_blur_kernel(radius);
        auto grid = single_pixel(21, 21, 10, 10, 1.f);
        convolve_buffer_separable(grid, 21, 21, kernel);
        EXPECT_TRUE(is_on_8bit_grid(grid)) << radius;
        EXPECT_GT(at(grid, 21, 10, 10), 0.f);
        auto off = single_pixel(21, 21, 10, 10, 1.f);
        // 0.5001 * 255 = 127.5255 is no whole level. One such channel in a far corner is enough to
        // turn rounding off for the entire buffer.
        off[0] = 0.5001f;
        convolve_buffer_separable(off, 21, 21, kernel);
        EXPECT_FALSE(is_on_8bit_grid(off)) << radius;
    }
}

TEST(ConvolveBufferSeparable, TableKernelIsRowsThenColumns) {
    const auto kernel = *build_blur_kernel(1.0f);
    auto buf = single_pixel(15, 15, 7, 7, 0.7001f);  // off the grid: no rounding
    convolve_buffer_separable(buf, 15, 15, kernel);
    const auto& k = std::get<TableKernel>(kernel).taps;
    EXPECT_FLOAT_EQ(at(buf, 15, 7, 7), k[6] * 0.7001f * k[6]);
    // Two to the right and one up from the spike: 18/256 from the row pass times 60/256 from the
    // column pass. The offsets differ to tell the axes apart.
    EXPECT_FLOAT_EQ(at(buf, 15, 9, 6), k[6 + 2] * 0.7001f * k[6 - 1]);
    EXPECT_EQ(at(buf, 15, 11, 7), 0.f);
}

TEST(GaussianBlurBuffer, KernelUpToEffectiveSigmaEightThenBoxes) {
    // A kernel replicates edges, so a constant stays constant; box passes fade at the border.
    auto k = constant(40, 3, 1.f);
    // 7.99 lies just below the switch, so the corner keeps its value; 8.0 below takes the boxes
    // and loses some.
    gaussian_blur_buffer(k, 40, 3, 7.99f);
    EXPECT_NEAR(at(k, 40, 0, 0), 1.f, 1e-5f);
    auto b = constant(40, 3, 1.f);
    gaussian_blur_buffer(b, 40, 3, 8.0f);
    EXPECT_LT(at(b, 40, 0, 0), 0.9f);
    auto same = constant(4, 4, 0.3f);
    gaussian_blur_buffer(same, 4, 4, 0.f);
    // Zero and NaN both leave the buffer as it was, so a NaN radius cannot spread into the pixels.
    gaussian_blur_buffer(same, 4, 4, NAN);
    EXPECT_EQ(same, constant(4, 4, 0.3f));
}

TEST(GaussianBlurBufferExact, UsesExactlyTheGivenSigma) {
    auto exact = single_pixel(61, 1, 30, 0, 1.f);
    gaussian_blur_buffer_exact(exact, 61, 1, 2.f);
    // Rows: taps exp(−d²/8) normalised; the single row's column pass repeats the pixel.
    float sum = 0.f;
    // The kernel ends at three sigma, 3 * 2 = 6 taps each way, and is normalised over those 13
    // taps. That is why the pixel 7 away is exactly zero.
    for (int i = -6; i <= 6; ++i) sum += std::exp(-float(i * i) / 8.f);
    EXPECT_NEAR(at(exact, 61, 31, 0), std::exp(-1.f / 8.f) / sum, 1e-6f);
    EXPECT_EQ(at(exact, 61, 37, 0), 0.f);
}

TEST(BoxBlurBuffer, OnePassIsOneBoxAndSeveralSmallPassesAGaussian) {
    auto one = single_pixel(11, 11, 5, 5, 1.f);
    box_blur_buffer(one, 11, 11, 2.4f, 1);
    // 2.4 acts as half width 2, a window of 5 by 5; (3, 3) is its corner, two pixels from the
    // spike on both axes.
    EXPECT_FLOAT_EQ(at(one, 11, 3, 3), 1.f / 25.f);
    EXPECT_EQ(at(one, 11, 2, 5), 0.f);
    // passes 3, radius 3: a Gaussian kernel of sigma 1.5, edges replicated.
    auto flat = constant(12, 12, 1.f);
    box_blur_buffer(flat, 12, 12, 3.f, 3);
    EXPECT_NEAR(at(flat, 12, 0, 0), 1.f, 1e-5f);
    // passes 3, radius 6: three boxes, which fade at the border.
    auto fade = constant(12, 12, 1.f);
    box_blur_buffer(fade, 12, 12, 6.f, 3);
    EXPECT_LT(at(fade, 12, 0, 0), 0.9f);
    auto untouched = constant(3, 3, 0.5f);
    box_blur_buffer(untouched, 3, 3, 0.f, 2);
    EXPECT_EQ(untouched, constant(3, 3, 0.5f));
}

TEST(BlurPasses, ShortBuffersAreLeftAlone) {
    // A 5 by 5 image needs 100 floats. With just 10 the blurs have to return before touching
    // memory, since the sizes passed in would lead them past the end.
    std::vector<float> shortbuf(10, 1.f);
    box_blur_buffer(shortbuf, 5, 5, 2.f, 1);
    gaussian_blur_buffer(shortbuf, 5, 5, 2.f);
    convolve_buffer_separable(shortbuf, 5, 5, *build_blur_kernel(1.f));
    EXPECT_EQ(shortbuf, std::vector<float>(10, 1.f));
}

TEST(BlurBufferWithKernel, BlursOnePlaneOrDeclines) {
    std::vector<float> plane(15 * 15, 0.f);
    // One float per pixel here, so the index has no factor of 4.
    plane[7 * 15 + 7] = 1.f;
    // A false return promises an unchanged plane, so the caller can fall back to another blur on
    // the same data.
    EXPECT_FALSE(blur_buffer_with_kernel(plane, 15, 15, 5.05f));
    EXPECT_EQ(plane[7 * 15 + 7], 1.f);
    EXPECT_TRUE(blur_buffer_with_kernel(plane, 15, 15, 1.0f));
    // The plane's values are on the 8-bit grid, so each pass is rounded back onto it.
    const float row = std::round(96.f / 256.f * 255.f) / 255.f;
    // The same sum as for a tile map: 95.625 rounds to 96 levels, then 96 * 96 / 256 = 36.
    EXPECT_FLOAT_EQ(plane[7 * 15 + 7], std::round(row * (96.f / 256.f) * 255.f) / 255.f);
}

TEST(BlurPasses, SameResultOnEveryPoolSize) {
    std::vector<float> src(size_t(300) * 200 * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 2654435761u) % 10007) / 10007.f;
    auto run = [&](size_t workers) {
        // The pool size applies while this object lives, so the blurs have to run inside its
        // scope.
        ScopedPoolSize pool(workers);
        auto a = src, b = src, c = src;
        convolve_buffer_separable(a, 300, 200, *build_blur_kernel(7.3f));
        gaussian_blur_buffer(b, 300, 200, 3.3f);
        box_blur_buffer(c, 300, 200, 9.f, 3);
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    // Compared bit for bit in effect: float sums depend on their order, so how the work is split
    // among workers must not change the order within a line.
    EXPECT_EQ(run(1), run(15));
}

TEST(BlurPlaneThreeBoxes, RunsTheThreeBoxPlanOrDeclinesAGaussian) {
    std::vector<float> plane(41 * 3, 0.f);
    // Column 20 of the middle row, as each row has 41 values.
    plane[41 + 20] = 0.9001f;  // off the 8-bit grid: no rounding between the boxes
    const std::vector<float> before = plane;
    EXPECT_FALSE(blur_plane_three_boxes(plane, 41, 3, 2.05f));  // off the grid: a Gaussian
    EXPECT_EQ(plane, before);
    // 2.1 re-plans into the widths 3, 5, 5: the spike spreads over 1 + 1 + 2 + 2 pixels each way.
    ASSERT_TRUE(blur_plane_three_boxes(plane, 41, 3, 2.1f));
    // The half widths 1, 2 and 2 add up to 5, so x = 25 is the last pixel reached.
    EXPECT_GT(plane[41 + 20 + 5], 0.f);
    EXPECT_EQ(plane[41 + 20 + 6], 0.f);
}

}  // namespace
}  // namespace orvane
