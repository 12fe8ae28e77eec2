#pragma once
// The vector form of the gallery's direct window sums (plane_sums_hwy.cpp), compiled for
// several instruction sets and chosen at run time: each output is the sum of its rows' values
// in row order, then divided, so every target gives the scalar loops' bits.
#include <cstddef>
#include <cstdint>

namespace orvane {

// Double precision: out[i] = (−0.0 + rows[0][i] + rows[1][i] + … + rows[n − 1][i]) / divisor
// for i < count.
void sum_rows_f64_kernel(const double* const* rows, size_t n, size_t count, double divisor, double* out);

// The same in single precision, the sums started from +0.
void sum_rows_f32_kernel(const float* const* rows, size_t n, size_t count, float divisor, float* out);

// Weighted differences from a centre, widened to double: out[i] = a + (t0 − a) × w0 + … +
// (tn−1 − a) × wn−1 in tap order, a = centre[i] and tl = taps[l][i], for i < count.
void tap_sums_f64_kernel(const float* const* taps, const double* weights, size_t n, const float* centre, size_t count,
                         double* out);

// The instruction sets this kernel was compiled for (Highway target bits).
int64_t plane_sums_compiled_targets();

}  // namespace orvane
