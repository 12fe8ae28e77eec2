#pragma once
// The vector form of the blur passes' inner loops (blur_rows_hwy.cpp), compiled for several
// instruction sets and chosen at run time. Each gives exactly the bits of the scalar passes in
// blur_passes.cpp on every target: the box sums in double precision, the kernel taps in float
// in tap order, only Mul and Add (never fused).
#include <cstddef>
#include <cstdint>

namespace orvane {

// The box pass along `rows` rows of `pixels` RGBA pixels each, rows `stride` floats apart:
// each output is the double sum of the window [x − r, x + r] (pixels beyond the row count as
// 0) times `inv`, magnitudes below 1e-9 written as 0.
void box_rows_rgba_kernel(const float* src, float* dst, size_t stride, size_t rows, int64_t pixels, uint32_t r,
                          double inv);

// The same down `rows` rows for each of `lanes` floats side by side (one block of columns),
// rows `stride` floats apart.
void box_columns_block_kernel(const float* src, float* dst, size_t stride, int64_t rows, size_t lanes, uint32_t r,
                              double inv);

// The same pass carried down a band of rows [y0, y1) at a time, for the block of `lanes`
// floats starting `x0` floats into each row: input row y is in_rows[y − in_first], output
// row y is out_rows[y − y0], `rows` the column's length. `sums` holds the block's running
// sums from one band to the next (set up from the column's first rows when y0 is 0), so
// that bands run one after another give exactly the floats of the whole-column pass.
void box_columns_band_kernel(const float* const* in_rows, int64_t in_first, float* const* out_rows, size_t x0,
                             double* sums, int64_t y0, int64_t y1, int64_t rows, size_t lanes, uint32_t r,
                             double inv);

// The float moving-window pass of the layer effects' tent down `rows` rows for each of
// `lanes` ≤ 128 floats side by side: out(y) = inv × Σ in(y + o), o = lo … hi, rows outside
// dropped, the sum started with the window's rows in order and then carried (the entering
// row added, then the leaving one taken away) exactly as the scalar line pass does it.
// Input rows are `in_stride` floats apart, output rows `out_stride`.
void tent_box_columns_kernel(const float* in, size_t in_stride, float* out, size_t out_stride, int64_t rows,
                             size_t lanes, int64_t lo, int64_t hi, float inv);

// The kernel pass along a row for the floats [first, end): each out[j] is the float sum, in
// tap order from 0, of kernel[l] · in[j + step · (l − len / 2)], `step` floats per pixel (4 for
// RGBA, 1 for a plane). Callers keep every tap inside the row (edge pixels go through their
// own loop).
void kernel_row_interior_kernel(const float* in, float* out, size_t first, size_t end, const float* kernel,
                                size_t len, size_t step);

// Every value v becomes round_half_away(255 · v) / 255: the nearest 8-bit level.
void round_to_levels_kernel(float* values, size_t count);

// Four rows of n floats as n four-float pixels (out[4x + j] = rows[j][x]), and back.
void interleave_four_kernel(const float* const* rows, float* out, size_t n);
void deinterleave_four_kernel(const float* in, float* const* rows, size_t n);

// The kernel pass down the columns for output row y of a buffer `height` rows of `stride`
// floats: out[i] is the float sum, in tap order, of kernel[l] · src[row clamp(y − len/2 + l)][i].
void kernel_column_row_kernel(const float* src, float* out, size_t stride, int64_t y, int64_t height,
                              const float* kernel, size_t len);

// The kernel pass down the columns for one output row from its `len` tap rows (already
// clamped to the buffer): out[i] is the float sum, in tap order, of kernel[l] · rows[l][i].
void kernel_column_taps_kernel(const float* const* rows, float* out, size_t floats, const float* kernel, size_t len);

// The instruction sets these kernels were compiled for (Highway target bits).
int64_t blur_rows_compiled_targets();

}  // namespace orvane
