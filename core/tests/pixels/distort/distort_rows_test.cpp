/*
 * Runs the distortion row kernels over small synthetic sources and checks which pixels move, that
 * whole rows are written and what is read past the edges. A kernel takes the source, its settings
 * and a row number, and fills one row of four floats per pixel. The sources hold only whole 8-bit
 * levels, so results can be compared exactly with source pixels or tested for lying on the grid.
 */
#include "pixels/distort/distort_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixels/distort/distort_fields.h"

namespace orvane {
namespace {

// A W × H source of distinct 8-bit levels, opaque.
DistortSource levels_source(int32_t width, int32_t height) {
    // Red changes along both axes and green along y only, so a red value shows a shift sideways
    // and green tells which rows were read.
    std::vector<float> buf;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            buf.insert(buf.end(), {float((x * 7 + y * 3) % 256) / 255.f, float(y % 256) / 255.f, 0.f, 1.f});
    return make_distort_source(buf, width, height);
}

template <class Kernel>
std::vector<float> run_rows(const DistortSource& s, Kernel&& kernel) {
    // The fill of −1 is a marker: channel values here are never negative, so one that survives
    // shows a place the kernel skipped.
    std::vector<float> out(size_t(s.width) * size_t(s.height) * 4, -1.f);
    for (int32_t y = 0; y < s.height; ++y) kernel(y, out.data() + size_t(y) * size_t(s.width) * 4);
    return out;
}

// The source stores levels from 0 to 255, not unit floats. Dividing in double and narrowing
// afterwards gives the float that the exact comparisons below expect.
float source_red(const DistortSource& s, int32_t x, int32_t y) {
    return float(s.values[(size_t(y) * size_t(s.width) + size_t(x)) * 4] / 255.0);
}

TEST(DistortRowsTest, PixelsOutsideTheEllipseStayForTwirlPinchSpherizeAndZigzag) {
    const DistortSource s = levels_source(40, 30);
    const std::vector<std::vector<float>> outs = {
        run_rows(s, [&](int32_t y, float* row) { twirl_row_kernel(s, TwirlRows{3.f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { pinch_spherize_row_kernel(s, {0.8f, 0, false}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { pinch_spherize_row_kernel(s, {-0.6f, 0, true}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { zigzag_row_kernel(s, {0, 4.f, 0.5f}, y, row); }),
    };
    for (size_t k = 0; k < outs.size(); ++k) {
        SCOPED_TRACE(k);
        // These pixels lie outside the ellipse inscribed in the 40 × 30 rectangle. For (1, 1) the
        // centre is at (1.5, 1.5): (18.5/20)² + (13.5/15)² = 1.67, above 1.
        for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {1, 1}})
            EXPECT_EQ(outs[k][(size_t(y) * 40 + size_t(x)) * 4], source_red(s, x, y));
        // Without this a kernel that merely copies its source would pass. The searched box lies
        // inside the ellipse: its corner (5, 5) gives 0.53 + 0.40 = 0.93.
        bool moved = false;
        for (int32_t y = 5; y < 25 && !moved; ++y)
            for (int32_t x = 5; x < 35; ++x) moved = moved || outs[k][(size_t(y) * 40 + size_t(x)) * 4] != source_red(s, x, y);
        EXPECT_TRUE(moved);
    }
}

TEST(DistortRowsTest, EveryKernelWritesWholeRowsOnTheGrid) {
    const DistortSource s = levels_source(33, 21);
    // One shift per row, hence 21 entries for the height of 21. The shifts are fractional, so
    // sampling falls between pixels and has to round back to the grid.
    std::vector<float> shear(21);
    for (size_t i = 0; i < shear.size(); ++i) shear[i] = 3.7f * std::sin(float(i));
    const std::vector<std::vector<float>> outs = {
        run_rows(s, [&](int32_t y, float* row) { polar_row_kernel(s, {false}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { polar_row_kernel(s, {true}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { wide_angle_row_kernel(s, {1.2f, 0, 20.f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { wide_angle_row_kernel(s, {1.2f, 1, 20.f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { wide_angle_row_kernel(s, {1.2f, 2, 20.f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { shear_row_kernel(s, {shear, true}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { shear_row_kernel(s, {shear, false}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { zigzag_row_kernel(s, {1, 3.f, 0.7f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) { zigzag_row_kernel(s, {2, 3.f, 0.7f}, y, row); }),
        run_rows(s, [&](int32_t y, float* row) {
            pinch_spherize_row_kernel(s, {0.9f, 1, true}, y, row);
        }),
    };
    for (size_t k = 0; k < outs.size(); ++k)
        for (float v : outs[k]) {
            ASSERT_GE(v, 0.f) << "kernel " << k << " left a value unwritten";
            // The tolerance covers only the float error of multiplying by 255; a blend left
            // between two levels would miss it by far more.
            ASSERT_NEAR(v * 255.f, std::round(v * 255.f), 1e-3f) << "kernel " << k;
        }
}

TEST(DistortRowsTest, OnePixelWideSourceSamplesItsColumn) {
    const DistortSource s = levels_source(1, 9);
    const RippleRows ripple{ripple_offset_table(ripple_terms(2), 3.f)};
    std::vector<float> row(4);
    for (int32_t y = 0; y < 9; ++y) {
        // With a width of 1 any sideways offset leaves the source, so column 0 must be repeated.
        // Alpha stays 1 because no transparent pixel gets mixed in.
        ripple_row_kernel(s, ripple, y, row.data());
        EXPECT_EQ(row[3], 1.f);
        // Column 0 holds red levels 0 … 24 (3·y); green y.
        EXPECT_GE(row[0], 0.f);
        EXPECT_LE(row[0], 24.f / 255.f);
        EXPECT_LE(row[1], 8.f / 255.f);
    }
}

TEST(DistortRowsTest, ShearWithoutWrapStopsAtTheEdge) {
    const DistortSource s = levels_source(10, 2);
    std::vector<float> row(10 * 4);
    // The shift is subtracted from x: with +100 the whole row reads far left of the source and
    // repeats pixel 0, with −100 it repeats pixel 9.
    shear_row_kernel(s, {{100.f, 100.f}, false}, 0, row.data());
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(row[size_t(x) * 4], source_red(s, 0, 0));
    shear_row_kernel(s, {{-100.f, -100.f}, false}, 1, row.data());
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(row[size_t(x) * 4], source_red(s, 9, 1));
}

}  // namespace
}  // namespace orvane
