#pragma once
// The codec's inner loops over whole blocks and rows: the decoder's dequantisation and
// inverse transform, chroma doubling and YCbCr to RGB; the encoder's colour weighting,
// 2 × 2 box averaging, forward transform and quantisation. Two sets give the same bytes:
// the vector set (Highway, the instruction set chosen at run time) and the per-sample
// scalar set the vector one is checked against.
#include <array>
#include <cstddef>
#include <cstdint>

#include "io/jpeg/jpeg_quant.h"

namespace orvane {

struct JpegKernels {
    // Dequantises and inverse-transforms `count` blocks of 64 natural-order coefficients,
    // block b into the 8 × 8 samples at dst + 8b, lines `stride` apart.
    void (*idct_blocks)(const int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst,
                        size_t stride);
    // idct_blocks, the blocks' coefficients then all set to zero (ready for the next blocks
    // an entropy decoder fills).
    void (*idct_blocks_clearing)(int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst,
                                 size_t stride);
    // out[x] = in[x / 2] for x < width.
    void (*double_row)(const uint8_t* in, size_t width, uint8_t* out);
    // `width` RGB pixels from full-width Y, Cb and Cr rows.
    void (*ycbcr_to_rgb)(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, size_t width, uint8_t* rgb);
    // One or two lines that take the same chroma line (`y1` and `rgb1` null for one), each
    // as ycbcr_to_rgb converts it; with `doubled`, chroma sample x / 2 serves pixel x, as
    // double_row would repeat it. Chroma is read and weighed once for both lines.
    void (*ycbcr_pair_to_rgb)(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr,
                              size_t width, bool doubled, uint8_t* rgb0, uint8_t* rgb1);
    // out[x] = w0·R + w1·G + w2·B + w3 of pixel x, rounded to a level in 0 … 255 when `round`.
    void (*weigh_row)(const uint8_t* rgb, size_t width, const float* weights, bool round, float* out);
    // The level-shifted samples of a full-resolution row: out[x] = in[x] − 128.
    void (*shift_row)(const float* in, size_t width, float* out);
    // The level-shifted 2 × 2 box averages: out[x] = (a + b + c + d) / 4 + 0.25 − 128 with
    // a, b = row0[2x], row0[2x + 1] and c, d the same of row1, summed in that order.
    void (*box_row)(const float* row0, const float* row1, size_t width, float* out);
    // Forward transform and quantisation of `count` blocks whose level-shifted samples lie
    // in 8 lines of floats `stride` apart, block b at samples + 8b.
    void (*fdct_blocks)(const float* samples, size_t stride, size_t count, const JpegQuantTables& tables,
                        std::array<int16_t, 64>* out);
};

const JpegKernels& jpeg_vector_kernels();
const JpegKernels& jpeg_scalar_kernels();

// The instruction set the vector kernels dispatch to now and those they were compiled for
// (Highway target bits).
int64_t jpeg_kernels_vector_target();
int64_t jpeg_kernels_compiled_targets();

}  // namespace orvane
