#include "pixels/neighbourhood/motion_blur_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// One row of opaque grey levels.
std::vector<float> grey_row(const std::vector<int>& levels) {
    std::vector<float> buf;
    for (int v : levels) buf.insert(buf.end(), {v / 255.f, v / 255.f, v / 255.f, 1.f});
    return buf;
}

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
    EXPECT_EQ(motion_blur_lines(row, 4, 1, straight_line(1, 4, false)), row);
}

TEST(MotionBlurLinesTest, EightBitHalvesRoundDownOnlyWithTheFlag) {
    // Two samples: the window of x is x … x + 1; 10 and 11 average to 10.5 levels.
    const std::vector<float> row = grey_row({10, 11, 11});
    const std::vector<float> down = motion_blur_lines(row, 3, 1, straight_line(2, 3, true));
    const std::vector<float> away = motion_blur_lines(row, 3, 1, straight_line(2, 3, false));
    EXPECT_EQ(down[0], 10.f / 255.f);
    EXPECT_EQ(away[0], 11.f / 255.f);
    EXPECT_EQ(down[3], 1.f);
}

TEST(MotionBlurLinesTest, EvenSampleCountsReachOneFurtherAhead) {
    // Four samples: offsets −1 … 2, so a lit pixel at 5 reaches outputs 3 … 6.
    std::vector<int> levels(10, 0);
    levels[5] = 200;
    const std::vector<float> out = motion_blur_lines(grey_row(levels), 10, 1, straight_line(4, 10, false));
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(out[size_t(x) * 4], x >= 3 && x <= 6 ? 50.f / 255.f : 0.f) << x;
}

TEST(MotionBlurLinesTest, ColumnsOutsideTheUsableRangeRepeatItsEdge) {
    std::vector<int> levels = {250, 250, 0, 0, 0, 0};
    MotionBlurLines line = straight_line(3, 6, false);
    line.first_column = 2;  // the bright columns are not usable: column 2 repeats
    const std::vector<float> out = motion_blur_lines(grey_row(levels), 6, 1, line);
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(out[size_t(x) * 4], 0.f) << x;
}

}  // namespace
}  // namespace orvane
