#pragma once
// BMP files read as the common viewers read them: the OS/2 and Windows headers (12, 40, 52,
// 56, 64, 108 and 124 bytes), 1-, 4- and 8-bit palettes, 16-bit (5-5-5), 24-bit and 32-bit
// pixels (the fourth byte unused), bit-field masks (with alpha when the header gives an
// alpha mask), RLE8 and RLE4 packets, and rows stored bottom-up or top-down.
// A palette that is the plain grey ramp (or black and white at 1 bit) gives grey pixels;
// indices past the file's palette read as the grey of their value. Every size is checked
// against the bytes the file holds and against the decoder's limits before allocating.
#include <cstdint>
#include <span>

#include "base/result.h"
#include "io/flat/image_decode.h"

namespace orvane {

// A file that begins with "BM".
Result<DecodedImage> decode_bmp(std::span<const uint8_t> bytes);

}  // namespace orvane
