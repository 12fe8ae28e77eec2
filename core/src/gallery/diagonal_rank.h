#pragma once
// Rank filters along diagonal strokes: the window of each pixel is a band of parallel
// 45° lines, and the window of the next pixel along the lines is the same band moved by one
// sample, so a running histogram walked down each diagonal keeps every window in two
// updates per line instead of a selection per pixel. Rows run on the pool in bands; the
// result never depends on the pool's size.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// `columns` parallel lines of `length` samples: sample (j, m) of pixel (x, y) is read at
// (x + x0 + j + m × column_step, y + y0 + j × dy), each coordinate clamped to the plane.
struct DiagonalBand {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t dy = 1;  // +1: the lines fall to the right; −1: they rise
    int32_t length = 1;
    int32_t columns = 1;
    int32_t column_step = 0;
};

// The value of rank r (0-based, ascending; clamped to the band's samples) of each pixel's
// band, for a plane of 0 … 255 values. Under a raised stop flag rows not begun stay zero
// (the caller checks stop_raised()).
std::vector<int32_t> diagonal_rank_plane(std::span<const int32_t> plane, int32_t width, int32_t height,
                                         const DiagonalBand& band, int64_t r);

}  // namespace orvane
