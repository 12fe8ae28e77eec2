#pragma once
// The encoder's forward DCT (matrix form, 32-bit floats) and quantisation with a dead zone.
#include <array>
#include <cstdint>

#include "io/jpeg/jpeg_quant.h"

namespace orvane {

// M[k][n] = c(k) · cos((2n + 1)kπ / 16), c(0) = √(1/8), c(k) = 1/2 otherwise.
const std::array<std::array<float, 8>, 8>& jpeg_fdct_matrix();

// `samples`: 8 × 8 level-shifted samples in natural order (rows are image rows).
// `out`: the quantised coefficients in natural order.
void fdct_quantize_block(const std::array<float, 64>& samples, const JpegQuantTables& tables,
                         std::array<int16_t, 64>& out);

}  // namespace orvane
