#pragma once
// The decoder's inverse DCT of one dequantised 8 × 8 block into 8-bit samples.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane {

// C[u][x] = α(u)/2 · cos((2x + 1)uπ/16), α(0) = 1/√2, α(u) = 1 otherwise; built once.
const std::array<std::array<float, 8>, 8>& idct_basis_table();

// Multiplies each coefficient by the quantisation value at the same natural-order index.
void dequantize_block(const int16_t* coefficients, const uint16_t* quant, int32_t* out);

// Writes 8 lines of 8 samples, line y at dst + y × stride.
void idct_block_8x8(const int32_t* dequantized, uint8_t* dst, size_t stride);

}  // namespace orvane
