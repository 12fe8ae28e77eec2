#pragma once
// WebP through libwebp: decoding the first frame as RGB or RGBA (8 bits), with the ICCP
// chunk as profile; encoding lossless.
#include <cstdint>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

Result<DecodedImage> decode_webp(std::span<const uint8_t> bytes);

// `channels` 3 (RGB) or 4 (RGBA), 8-bit samples.
Result<std::vector<uint8_t>> encode_webp_lossless(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                                  uint32_t channels);

}  // namespace orvane
