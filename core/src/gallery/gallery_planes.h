#pragma once
// The one-channel plane passes the gallery filters share: box, disc and Gaussian means,
// running extremes, the floor step and the grey and value planes of a buffer. Planes are
// row-major, width × height values; positions beyond a plane repeat its edge unless a
// pass says its window is cut. Rows run on the pool; results never depend on its size.
// The passes are stoppable loops (base/parallel.h): under a raised stop flag they leave
// the rows not begun at zero, so a caller that finds stop_raised() after one returns
// before reading its result.
#include <cstdint>
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// Mean over columns x − before … x + after, then rows y − before … y + after (edge
// positions repeating), integer-divided by (before + after + 1)²; sums wrap at 32 bits.
std::vector<uint32_t> box_mean_u32(std::span<const uint32_t> plane, int32_t width, int32_t height,
                                   uint32_t before, uint32_t after);

// The mean of the n × n window from n div 2 before to n − 1 − n div 2 after (n ≥ 1),
// summed directly per axis.
std::vector<double> box_mean_f64(std::span<const double> plane, int32_t width, int32_t height, int32_t n);

// The mean of the (2r + 1)² window: a running double sum along rows, a float sum down
// columns.
std::vector<float> box_mean_plane(std::span<const float> plane, int32_t width, int32_t height, uint32_t r);
// box_mean_plane of a byte plane, rows y0 … y1 − 1 only, into out ((y1 − y0) × width floats):
// the same bits, with the row sums kept only for the rows those reach, so that a filter
// can smooth a band at a time while the band is in the cache.
void box_mean_band_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, uint32_t r, int32_t y0, int32_t y1,
                      float* out);
// The same window with the row sum narrowed to float before a float division (the row
// sum gains the difference of the entering and leaving samples): the smoothing that
// Halftone Pattern, Photocopy, Conté Crayon and Diffuse Glow were tuned on.
std::vector<float> box_mean_f32(std::span<const float> plane, int32_t width, int32_t height, uint32_t r);

// The mean over the disc of radius r (rows dy = −trunc(r) … trunc(r), half-widths
// trunc(√(r² − dy²))); r < 1 is the pixel alone, r = 1 the pixel and its four neighbours.
std::vector<float> disc_mean_plane(std::span<const float> plane, int32_t width, int32_t height, float r);

// Every entry i the maximum (or minimum) of the window [i − before, i + after] cut at the
// row's ends; a NaN never wins.
void running_extreme_1d(std::span<float> row, int32_t before, int32_t after, bool maximum);
// running_extreme_1d over every row, then every column.
std::vector<float> extreme_filter_plane(std::span<const float> plane, int32_t width, int32_t height,
                                        int32_t before, int32_t after, bool maximum);

// The 7-tap Gaussian exp(−i² / 2), i = −3 … 3, along rows, then columns.
std::vector<float> gauss7_blur_plane(std::span<const float> plane, int32_t width, int32_t height);

// floor(v + 0.001) for every entry, in place.
void floor_plane(std::span<float> plane);
// floor(v), and floor(v + lift) (which turns −0 into +0), for every entry, in place.
void floor_plane_f64(std::span<double> plane);
void floor_lifted_plane_f64(std::span<double> plane, double lift);

// Per pixel ceil((R + G + B) / 3) of the straight 8-bit channels.
std::vector<uint32_t> grey_plane_u32(const GalleryBuffer& buffer);
// Per pixel max(R, G, B) of the straight 8-bit channels.
std::vector<uint8_t> value_plane_u8(const GalleryBuffer& buffer);

}  // namespace orvane
