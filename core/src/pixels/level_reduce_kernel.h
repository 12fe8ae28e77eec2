#pragma once
// The vector form of the level reducer's box means (level_reduce_hwy.cpp), compiled for
// several instruction sets and chosen at run time. Every target gives the bits of the plain
// loop: each box summed row by row, left to right, in float, then one division.
#include <cstddef>
#include <cstdint>

namespace orvane {

// One row of reduced RGBA pixels from `rows` source rows `stride` floats apart, `columns`
// pixels each: pixel i is the box of columns [i·step, min((i+1)·step, columns)), colours
// weighted by clamp01(alpha) and divided by the alpha sum (left as they are where that sum
// is not above 0), alpha the sum over the box's pixel count.
void reduce_rgba_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step, float* out);

// The same boxes of the pixels place_rows_onto_clear makes of the source (a lone layer's
// tiles onto a clear canvas), without writing them anywhere: the bits of placing the rows
// and then reducing them.
void reduce_placed_rgba_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step,
                                   float* out);

// The same boxes over one float per pixel, plain means.
void reduce_mask_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step, float* out);

}  // namespace orvane
