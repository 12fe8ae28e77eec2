#pragma once
// The separable blur passes over dense RGBA buffers (row-major, four floats per pixel,
// colour premultiplied by alpha). Every pass takes the buffer with its width and height;
// a buffer shorter than width × height × 4 floats, or an empty size, is left unchanged.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/blur/blur_plan.h"

namespace orvane {

// True when every value times 255 lies within 0.001 of a whole number (true when empty).
bool is_on_8bit_grid(std::span<const float> values);

// One box pass of radius r along rows or columns, src → dst: each output is the sum of
// the window [x − r, x + r] (pixels beyond the line count as 0) divided by 2r + 1,
// summed in double precision; magnitudes below 1e-9 become exactly 0.
void box_pass_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height, uint32_t r);
void box_pass_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                      uint32_t r);

// One row of those passes, `width` RGBA pixels from `in` to `out` (not the same memory):
// the very floats the whole-buffer passes give for that row.
void box_row_rgba(const float* in, float* out, int32_t width, uint32_t r);
void kernel_row_rgba(const float* in, float* out, int32_t width, std::span<const float> kernel);

// One convolution pass with a float kernel (centre at length / 2), edges replicated,
// accumulated in float in tap order; an empty kernel writes zeros.
void kernel_pass_rows(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                      std::span<const float> kernel);
void kernel_pass_columns(std::span<const float> src, std::span<float> dst, int32_t width, int32_t height,
                         std::span<const float> kernel);

// Runs a table kernel or a box list in place, rows first, then columns; a buffer on the
// 8-bit grid is rounded back onto it after every step.
void convolve_buffer_separable(std::span<float> buffer, int32_t width, int32_t height, const BlurKernel& kernel);

// The filters' blur of `radius`: its plan's table kernel or boxes, else a Gaussian of
// sigma = radius. Nothing happens for a radius of 0 or below.
void blur_buffer_by_radius(std::span<float> buffer, int32_t width, int32_t height, float radius);

// Gaussian blur in place with the effective sigma √(sigma² + 0.15): a kernel up to
// 8, three box passes above. Nothing happens when sigma ≤ 0.
void gaussian_blur_buffer(std::span<float> buffer, int32_t width, int32_t height, float sigma);
// What gaussian_blur_buffer runs for an effective sigma s: up to 8 the normalised taps of
// sigma s over [−⌈3s⌉, ⌈3s⌉], summed in index order; above, three box passes of these radii.
std::vector<float> gaussian_taps(float s);
std::array<uint32_t, 3> gaussian_box_radii(float s);
// Gaussian blur with exactly this sigma.
void gaussian_blur_buffer_exact(std::span<float> buffer, int32_t width, int32_t height, float sigma);

// `passes` box blurs approximating a Gaussian of `radius` (one pass: a box of radius
// max(1, round(radius))); a small radius with several passes runs a Gaussian kernel of
// sigma radius / 2 instead. Nothing happens when radius ≤ 0.
void box_blur_buffer(std::span<float> buffer, int32_t width, int32_t height, float radius, uint32_t passes);

// Blurs a one-channel plane in place with the filters' blur kernel of `radius`; false,
// leaving the plane unchanged, when the radius has no kernel (build_blur_kernel).
bool blur_buffer_with_kernel(std::span<float> plane, int32_t width, int32_t height, float radius);
// The same with plan_blur_three_boxes (a box plan re-planned into three base boxes);
// false, leaving the plane unchanged, when that plan is a Gaussian (callers then blur
// with sigma √(radius² + 0.15) themselves).
bool blur_plane_three_boxes(std::span<float> plane, int32_t width, int32_t height, float radius);

}  // namespace orvane
