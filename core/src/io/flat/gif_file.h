#pragma once
// GIF: the first frame decoded onto the logical screen as RGBA 8 bits (our own reader of
// the blocks and of the LZW data, gif_lzw.h); encoding one frame from RGBA through the
// program's palette quantiser and giflib.
#include <cstdint>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

Result<DecodedImage> decode_gif(std::span<const uint8_t> bytes);

Result<std::vector<uint8_t>> encode_gif(std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

}  // namespace orvane
