#pragma once
// Reading dense RGBA buffers by position (row-major, four floats per pixel, as
// read_tiles_to_buffer makes them): the edge repeat beyond a valid rectangle, clamped
// and bilinear reads, and the transpose of a one-channel plane.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"

namespace orvane {

// Every pixel of the buffer (rectangle `buffer_rect`, document coordinates) outside
// `valid` becomes the nearest pixel inside it; pixels inside are never written. Nothing
// happens when `valid` misses the buffer or the buffer is shorter than its rectangle.
void pad_buffer_edges_clamped(std::span<float> buffer, const Rect& buffer_rect, const Rect& valid);

// The pixel at (clamp(x, 0, width − 1), clamp(y, 0, height − 1)), positions relative to
// the buffer's corner; the buffer holds width × height ≥ 1 pixels.
std::array<float, 4> buffer_pixel_at(std::span<const float> buffer, int32_t width, int32_t height, int32_t x,
                                     int32_t y);

// The bilinear mix of the four pixels around (x, y) (pixel centres at +0.5, neighbours
// clamped at the edges); transparent zero beyond the half-pixel border.
std::array<float, 4> sample_bilinear_buffer(std::span<const float> buffer, int32_t width, int32_t height, float x,
                                            float y);

// out[x · height + y] = plane[y · width + x]; the columns are filled on the pool.
std::vector<float> transpose_plane(std::span<const float> plane, int32_t width, int32_t height);

}  // namespace orvane
