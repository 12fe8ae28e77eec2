#pragma once
// TIFF through libtiff, in memory: decoding 8- and 16-bit grey and RGB (with or without
// alpha) and 32-bit float RGB by copying the samples; grey, RGB, palette, CMYK and L*a*b*
// of the other depths, sample formats and plane layouts through the sample converter
// (tiff_convert.h); YCbCr and the remaining kinds through libtiff's RGBA reader. Encoding
// classic little-endian files with LZW or Deflate and the horizontal predictor.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

struct TiffDecoded {
    DecodedImage image;  // pixels as stored (not yet turned upright), profile of tag 34675
    std::optional<uint16_t> orientation;
};
Result<TiffDecoded> decode_tiff(std::span<const uint8_t> bytes);

// `compression` 1 LZW, 2 Deflate (level 6), both with horizontal differencing; any other
// value none. Resolution is written as the rational round(dpi × 100) / 100 per inch.
struct TiffEncodeInput {
    uint32_t width = 0, height = 0;
    uint32_t channels = 4;  // 1 grey, 3 RGB, 4 RGBA (unassociated alpha)
    std::span<const uint8_t> samples8;
    std::span<const uint16_t> samples16;
    bool sixteen_bit = false;
    uint8_t compression = 0;
    float dpi = 72.f;
    std::optional<std::span<const uint8_t>> icc_profile;
};
// Failures are the invalid-format error "TIFF: " + libtiff's text.
Result<std::vector<uint8_t>> encode_tiff(const TiffEncodeInput& in);

}  // namespace orvane
