#pragma once
// GIF through giflib: the first frame decoded onto the logical screen as RGBA 8 bits;
// encoding one frame from RGBA through the program's palette quantiser.
#include <cstdint>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

Result<DecodedImage> decode_gif(std::span<const uint8_t> bytes);

Result<std::vector<uint8_t>> encode_gif(std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

}  // namespace orvane
