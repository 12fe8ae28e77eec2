/*
 * Checks the filters that pick a ranked value from a window (minimum, maximum, median) together
 * with the round kernel and the buffer transpose. Kernels and short rows are compared with values
 * written out by hand, while the median of larger planes is compared with a slow reference that
 * counts levels. Plane tests use one float per pixel; the rank plane and transpose tests use four.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pixels/neighbourhood/channel_planes.h"
#include "pixels/neighbourhood/median_filter.h"
#include "pixels/neighbourhood/min_max_filters.h"
#include "pixels/neighbourhood/rank_planes.h"

namespace orvane {
namespace {

// Looks up the coverage listed for one offset. An offset that is not in the list gives −1, which
// no expected coverage equals, so a missing edge fails the comparison.
float coverage_at(const RoundKernel& k, int32_t dx, int32_t dy) {
    for (const RoundKernel::Edge& e : k.edges)
        if (e.dx == dx && e.dy == dy) return e.coverage;
    return -1.f;
}

TEST(RoundKernelTest, RadiusOneHasTheCentreAndEightPartlyCoveredNeighbours) {
    const RoundKernel k = round_kernel(1);
    // There is one entry per row from −2 to 2. An entry is the reach of the fully covered pixels
    // to either side: −1 means none in that row, and 0 means the centre column alone.
    EXPECT_EQ(k.extents, (std::vector<int32_t>{-1, -1, 0, -1, -1}));
    ASSERT_EQ(k.edges.size(), 8u);
    // The coverages are whole 256ths, here 250 / 256 and below 137 / 256, which a float holds
    // exactly, so they are compared without a tolerance.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(coverage_at(k, dx, dy), 0.9765625f);
    for (const auto& [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        EXPECT_EQ(coverage_at(k, dx, dy), 0.53515625f);
    // Radius 0 is radius 1.
    EXPECT_EQ(round_kernel(0).edges.size(), 8u);
}

TEST(RoundKernelTest, RadiusTwoHasThreeFullRowsAndARingOfSixteen) {
    const RoundKernel k = round_kernel(2);
    // The rows −1 to 1 reach one pixel to each side, which makes 3 × 3 full pixels; the 16 edges
    // are the rest of the 5 × 5 square.
    EXPECT_EQ(k.extents, (std::vector<int32_t>{-1, -1, 1, 1, 1, -1, -1}));
    ASSERT_EQ(k.edges.size(), 16u);
    EXPECT_EQ(coverage_at(k, 2, 0), 0.984375f);
    EXPECT_EQ(coverage_at(k, 2, 1), 0.765625f);
    EXPECT_EQ(coverage_at(k, 2, 2), 0.140625f);
}

TEST(MinMaxRowsTest, WindowIsClippedToTheRow) {
    const std::vector<float> row = {0.2f, 0.9f, 0.1f, 0.5f, 0.3f, 0.7f};
    std::vector<float> out(row.size());
    min_max_filter_rows(row.data(), row.size(), 1, MinMax::Maximum, out.data());
    EXPECT_EQ(out, (std::vector<float>{0.9f, 0.9f, 0.9f, 0.5f, 0.7f, 0.7f}));
    // With two pixels to each side the last window holds only 0.5, 0.3 and 0.7, so its minimum is
    // 0.3, while the window before it still reaches 0.1.
    min_max_filter_rows(row.data(), row.size(), 2, MinMax::Minimum, out.data());
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.3f}));
    const float one = 0.4f;
    float single = 0.f;
    // A half width of 0 and one far longer than the row must both leave a single value as it is.
    for (int32_t h : {0, 1, 7}) {
        min_max_filter_rows(&one, 1, h, MinMax::Minimum, &single);
        EXPECT_EQ(single, 0.4f);
    }
    // A NaN never wins.
    const std::vector<float> with_nan = {0.3f, std::numeric_limits<float>::quiet_NaN(), 0.1f};
    // Only the first three values of out are written here; the middle window holds 0.3, NaN and
    // 0.1.
    min_max_filter_rows(with_nan.data(), 3, 1, MinMax::Maximum, out.data());
    EXPECT_EQ(out[1], 0.3f);
}

TEST(MedianPlaneTest, QuantisesToTheGridOfItsInput) {
    // A bright pixel among dark ones disappears.
    std::vector<float> plane(25, 10.f / 255.f);
    plane[12] = 1.f;
    // At radius 1 a window of nine holds the bright centre at most once, so the fifth value in
    // order is still the dark level.
    const std::vector<float> out = median_filter_buffer(plane, 5, 5, 1);
    for (float v : out) EXPECT_EQ(v, 10.f / 255.f);
    // One value off the 8-bit grid: 1024 levels.
    plane[3] = 0.5f;
    // 0.5 falls at 127.5 on the 8-bit grid, between two levels. This single value moves the whole
    // plane to the finer grid, so the results are whole steps of 1 / 1023.
    const std::vector<float> fine = median_filter_buffer(plane, 5, 5, 1);
    for (float v : fine) {
        const float level = v * 1023.f;
        EXPECT_NEAR(level, std::round(level), 1e-3f);
    }
    // A 1 × 1 plane returns its own quantised value.
    const float lone = 0.3f;
    // 0.3 × 1023 = 306.9, which rounds to level 307.
    EXPECT_EQ(median_filter_buffer({&lone, 1}, 1, 1, 3), (std::vector<float>{307.f / 1023.f}));
}

// The median of every clamped window by a counting sort of its levels: each of the window's
// (2r + 1)² places is counted at the level of the pixel it clamps to, and the median is the
// level where the count passes half the window.
std::vector<float> median_by_sorting(const std::vector<float>& plane, int32_t w, int32_t h, int32_t r, int32_t top) {
    std::vector<int32_t> levels(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) levels[i] = int32_t(std::round(std::clamp(plane[i], 0.f, 1.f) * float(top)));
    std::vector<float> out(plane.size());
    std::vector<int64_t> counts(size_t(top) + 1);
    std::vector<int32_t> columns(size_t(2 * r + 1));
    // For r = 1 this is 9 / 2 = 4, so the search below stops once more than four places are
    // counted, at the fifth smallest.
    const int64_t middle = (int64_t(2 * r + 1) * (2 * r + 1)) / 2;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            std::fill(counts.begin(), counts.end(), 0);
            // The clamped columns are the same for every row of the window, so they are found once
            // per pixel. An edge column appears as often as the window overhangs it.
            for (int32_t dx = -r; dx <= r; ++dx) columns[size_t(dx + r)] = std::clamp(x + dx, 0, w - 1);
            for (int32_t dy = -r; dy <= r; ++dy) {
                const int32_t* row = levels.data() + size_t(std::clamp(y + dy, 0, h - 1) * w);
                for (const int32_t column : columns) ++counts[size_t(row[column])];
            }
            int32_t level = 0;
            // The level moves on before its count is added, so seen always covers the levels up to
            // and including level. All places are counted by the level top, which ends the loop at
            // the latest there.
            for (int64_t seen = counts[0]; seen <= middle; seen += counts[size_t(level)]) ++level;
            out[size_t(y * w + x)] = float(level) / float(top);
        }
    return out;
}

TEST(MedianPlaneTest, EqualsSortingForSmallAndLargeWindows) {
    // The plane is much smaller than the widest windows: at r = 200 a window is 401 wide over 23
    // columns, so clamping supplies most of its places.
    const int32_t w = 23, h = 17;
    std::vector<float> bytes(size_t(w * h)), fine(size_t(w * h));
    uint32_t s = 99;
    for (size_t i = 0; i < bytes.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        bytes[i] = float(s >> 24) / 255.f;
        fine[i] = float(s >> 8) / 16777216.f;
    }
    // Windows past 2r + 1 = 385 count levels per column instead of sliding values.
    for (int32_t r : {1, 4, 191, 192, 200}) EXPECT_EQ(median_filter_buffer(bytes, w, h, r), median_by_sorting(bytes, w, h, r, 255)) << r;
    // These values lie off the 8-bit grid, so the reference has to count on 1023 steps instead of
    // 255.
    for (int32_t r : {2, 5}) EXPECT_EQ(median_filter_buffer(fine, w, h, r), median_by_sorting(fine, w, h, r, 1023)) << r;
}

TEST(RankPlanesTest, TransparentStaysTransparentAndFlatStaysFlat) {
    const std::vector<float> clear(4 * 12, 0.f);
    for (RankMode mode : {RankMode::Median, RankMode::Maximum, RankMode::Minimum}) {
        // Results are compared exactly: a fully transparent plane must not gain colour or alpha in
        // any mode.
        EXPECT_EQ(rank_filter_planes(clear, 4, 3, 2, mode, 0.f), clear);
        std::vector<float> flat;
        // The colours stay below the alpha of 0.5, and all four values are powers of two that
        // floats hold exactly.
        for (int i = 0; i < 12; ++i) flat.insert(flat.end(), {0.25f, 0.125f, 0.0625f, 0.5f});
        EXPECT_EQ(rank_filter_planes(flat, 4, 3, 2, mode, 0.f), flat);
        EXPECT_EQ(round_min_max_planes(flat, 4, 3, 2, MinMax::Maximum), flat);
    }
}

TEST(ChannelPlanesTest, TransposeExchangesRowsAndColumns) {
    std::vector<float> buf;
    for (int i = 0; i < 6; ++i) buf.insert(buf.end(), {float(i), 0.f, 0.f, 1.f});
    const std::vector<float> t = transpose_buffer(buf, 3, 2);
    // (x, y) of the 3 × 2 buffer is (y, x) of the 2 × 3 one.
    EXPECT_EQ(t[(0 * 2 + 1) * 4], 3.f);
    // Row 2, column 0 of the transposed buffer is x = 2, y = 0 of the source, whose red is 2.
    // Transposing again with the sizes exchanged must restore the input.
    EXPECT_EQ(t[(2 * 2 + 0) * 4], 2.f);
    EXPECT_EQ(transpose_buffer(t, 2, 3), buf);
}

}  // namespace
}  // namespace orvane
