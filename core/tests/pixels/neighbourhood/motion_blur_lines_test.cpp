/*
 * Checks the averaging of pixels along a line, on flat RGBA float buffers with four floats to a
 * pixel. Small one-row buffers pin the window, the rounding of halves and the usable columns with
 * values that can be worked out by hand. A larger pseudo-random buffer then compares runs that
 * differ only in band height, byte for byte. The tests get their settings from one helper and
 * change single fields afterwards.
 */
#include "pixels/neighbourhood/motion_blur_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvane {
namespace {

// One row of opaque grey levels.
std::vector<float> grey_row(const std::vector<int>& levels) {
    std::vector<float> buf;
    for (int v : levels) buf.insert(buf.end(), {v / 255.f, v / 255.f, v / 255.f, 1.f});
    return buf;
}

// Makes every column usable, since last_column is inclusive, and leaves slope, origin and
// band_rows at the defaults of the type. Tests that need other values set them on the returned
// copy.
MotionBlurLines straight_line(int32_t samples, int32_t columns, bool half_down) {
    MotionBlurLines line;
    line.samples = samples;
    line.first_column = 0;
    line.last_column = columns - 1;
    line.half_down = half_down;
    return line;
}

TEST(MotionBlurLinesTest, OneSampleIsTheSource) {
    const std::vector<float> row = grey_row({3, 200, 17, 90});
    // With one sample the window of a pixel is the pixel itself, so the result must equal the
    // input exactly, without a tolerance.
    const UnsetFloats out = motion_blur_lines(row, 4, 1, straight_line(1, 4, false));
    EXPECT_EQ(std::vector<float>(out.begin(), out.end()), row);
}

TEST(MotionBlurLinesTest, EightBitHalvesRoundDownOnlyWithTheFlag) {
    // Two samples: the window of x is x … x + 1; 10 and 11 average to 10.5 levels.
    const std::vector<float> row = grey_row({10, 11, 11});
    const UnsetFloats down = motion_blur_lines(row, 3, 1, straight_line(2, 3, true));
    const UnsetFloats away = motion_blur_lines(row, 3, 1, straight_line(2, 3, false));
    EXPECT_EQ(down[0], 10.f / 255.f);
    EXPECT_EQ(away[0], 11.f / 255.f);
    EXPECT_EQ(down[3], 1.f);
}

TEST(MotionBlurLinesTest, EvenSampleCountsReachOneFurtherAhead) {
    // Four samples: offsets −1 … 2, so a lit pixel at 5 reaches outputs 3 … 6.
    std::vector<int> levels(10, 0);
    // One lit pixel among four samples gives 200 / 4 = 50 levels wherever the window holds it, and
    // nothing elsewhere.
    levels[5] = 200;
    const UnsetFloats out = motion_blur_lines(grey_row(levels), 10, 1, straight_line(4, 10, false));
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(out[size_t(x) * 4], x >= 3 && x <= 6 ? 50.f / 255.f : 0.f) << x;
}

TEST(MotionBlurLinesTest, ColumnsOutsideTheUsableRangeRepeatItsEdge) {
    std::vector<int> levels = {250, 250, 0, 0, 0, 0};
    MotionBlurLines line = straight_line(3, 6, false);
    // Output 0 would average the bright levels if columns 0 and 1 were read; with both replaced by
    // column 2 all its taps are 0.
    line.first_column = 2;  // the bright columns are not usable: column 2 repeats
    const UnsetFloats out = motion_blur_lines(grey_row(levels), 6, 1, line);
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(out[size_t(x) * 4], 0.f) << x;
}

// Bands of rows average only the lines their taps reach: any band height gives the bytes
// of one band over the whole height, for steep and flat lines, on and off the 8-bit grid.
TEST(MotionBlurLinesTest, AnyHeightOfBandGivesTheBytesOfTheWholeHeight) {
    // 150 rows leave 3, 22 and 1 over when cut into bands of 7, 64 and 149, so short last bands
    // are covered too.
    constexpr int32_t kColumns = 300, kRows = 150;
    struct Case {
        const char* what;
        double slope;
        int32_t samples;
        bool on_grid;
    };
    for (const Case& c : {Case{"rising", 0.37, 9, false}, Case{"falling, on the grid", -0.81, 24, true},
                          Case{"flat", 0.0, 5, false}, Case{"long, wider bands", 0.2, 600, false}}) {
        std::vector<float> buf(size_t(kColumns) * kRows * 4);
        uint32_t n = 12345;
        for (size_t i = 0; i < buf.size(); i += 4) {
            // Unsigned arithmetic wraps modulo 2^32, and the seed is set again for each case, so
            // the picture is the same on every run.
            n = n * 1664525u + 1013904223u;
            const float a = float(n >> 24) / 255.f;
            for (size_t k = 0; k < 3; ++k) {
                n = n * 1664525u + 1013904223u;
                // On the grid a value is a whole byte over 255 in an opaque pixel. Off the grid it
                // has 24 random bits, which a float holds exactly, and is multiplied by alpha so
                // that colour never exceeds it.
                const float v = c.on_grid ? float(n >> 24) / 255.f : float(n >> 8) / 16777216.f;
                buf[i + k] = c.on_grid ? v : v * a;
            }
            buf[i + 3] = c.on_grid ? 1.f : a;
        }
        MotionBlurLines line = straight_line(c.samples, kColumns, c.on_grid);
        line.slope = c.slope;
        line.origin = 7;
        line.band_rows = kRows;
        const UnsetFloats whole = motion_blur_lines(buf, kColumns, kRows, line);
        for (const int32_t rows : {1, 7, 64, 149}) {
            line.band_rows = rows;
            const UnsetFloats banded = motion_blur_lines(buf, kColumns, kRows, line);
            ASSERT_EQ(banded.size(), whole.size());
            EXPECT_EQ(std::memcmp(banded.data(), whole.data(), whole.size() * sizeof(float)), 0)
                << c.what << ", bands of " << rows << " rows";
        }
        // Zero names no height in rows, yet it is accepted, and the bytes must still be those of
        // the single band.
        line.band_rows = 0;
        const UnsetFloats chosen = motion_blur_lines(buf, kColumns, kRows, line);
        EXPECT_EQ(std::memcmp(chosen.data(), whole.data(), whole.size() * sizeof(float)), 0) << c.what;
    }
}

}  // namespace
}  // namespace orvane
