#pragma once
// The line average behind Motion Blur: every pixel of a dense premultiplied RGBA buffer
// averaged with its neighbours along a straight line whose major axis is the row
// direction. Bands of columns are sheared so that the lines become rows, averaged with
// 64-bit running sums, and sheared back, each band of columns and rows on its own work item.
#include <cstdint>
#include <span>
#include <vector>

#include "base/recycled_memory.h"

namespace orvane {

struct MotionBlurLines {
    int32_t samples = 1;   // n ≥ 1 along each line
    double slope = 0.0;    // minor-axis displacement per column
    int32_t origin = 0;    // column origin of the tap positions
    int32_t first_column = 0;  // usable source columns; others repeat the nearest
    int32_t last_column = 0;
    bool half_down = false;  // 8-bit averages of exactly k + ½ levels become k
    int32_t band_rows = 0;   // rows of a work item; 0 lets the pass choose (the bytes never depend on it)
};

// A new buffer of the same size (columns × rows pixels), in recycled memory that every
// band writes whole; under a raised stop flag the bands not begun are left unset (the
// caller checks stop_raised() before reading it).
UnsetFloats motion_blur_lines(std::span<const float> premultiplied, int32_t columns, int32_t rows,
                                     const MotionBlurLines& line);

}  // namespace orvane
