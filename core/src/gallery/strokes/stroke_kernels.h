#pragma once
// Pieces the stroke filters share: the lower median along a diagonal stroke, clamped
// plane reads, the write-back of straight 8-bit colours and the document-position hash
// of the scattering filters.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_colour.h"

namespace orvane {

// The value at (x, y) of a width × height plane, positions clamped to it.
template <typename T>
T clamped_at(std::span<const T> plane, int32_t width, int32_t height, int64_t x, int64_t y) {
    const int64_t cx = std::clamp<int64_t>(x, 0, width - 1), cy = std::clamp<int64_t>(y, 0, height - 1);
    return plane[size_t(cy) * size_t(width) + size_t(cx)];
}

// For steps j = 0 … L − 1 the plane at row y + r0 + j × step and the two columns
// x − L div 2 + j and one before it (clamped); the value of rank L − 1 of those 2L
// samples. `scratch` is reused between calls.
int32_t stroke_lower_median(std::span<const int32_t> plane, int32_t width, int32_t height, int32_t x, int32_t y,
                            int32_t length, int32_t r0, int32_t step, std::vector<int32_t>& scratch);

// The output of a recolouring filter: per pixel the straight colour `colour_at(i)`
// (0 … 255 each) / 255 times the pixel's alpha, alpha kept; rows on the pool.
std::vector<float> write_straight_colours(const GalleryBuffer& buffer,
                                          const std::function<Rgb8i(size_t index)>& colour_at);

// The scattering filters' noise at document (X, Y) for a seed, 0 … 1 widened to double.
double scatter_hash(int64_t x, int64_t y, uint32_t seed);

// The pixel copies of Spatter and Sprayed Strokes: pixel (x, y) takes the input pixel at
// the source `source(x, y)` gives, clamped into the target rectangle inside the buffer.
struct SourceOffset {
    int64_t dx = 0;
    int64_t dy = 0;
};
std::vector<float> copy_from_offsets(const GalleryBuffer& buffer, const Rect& target,
                                     const std::function<SourceOffset(int32_t x, int32_t y)>& offset);

}  // namespace orvane
