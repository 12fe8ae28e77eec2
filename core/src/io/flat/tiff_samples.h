#pragma once
// A TIFF image's stored samples as libtiff decodes them: whole planes of packed rows read
// from strips or tiles, and single samples taken out of a packed row at any depth.
#include <tiffio.h>

#include <cstdint>

namespace orvane {

// Bytes of one stored row of `width` pixels of `bits_per_pixel` bits (rows start on a byte).
inline uint64_t tiff_row_bytes(uint32_t width, uint64_t bits_per_pixel) {
    return (uint64_t(width) * bits_per_pixel + 7) / 8;
}

// Reads plane `plane` (0 for a contiguous file) into `dst`: `height` rows of
// tiff_row_bytes(width, bits_per_pixel) bytes. False when the data is damaged or the strips
// or tiles do not hold what the image needs.
bool read_tiff_plane(TIFF* tif, uint32_t width, uint32_t height, uint16_t plane, uint64_t bits_per_pixel,
                     uint8_t* dst);

// Sample `index` of a packed row as its unsigned bit pattern. 8-, 16-, 24- and 32-bit
// samples are whole bytes in this machine's order (libtiff swaps them); other depths are a
// bit stream, most significant bit first.
uint32_t tiff_sample_bits(const uint8_t* row, uint64_t index, uint16_t bits);

// A floating-point sample of 16, 32 or 64 bits.
float tiff_float_sample(const uint8_t* row, uint64_t index, uint16_t bits);

}  // namespace orvane
