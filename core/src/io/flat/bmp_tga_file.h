#pragma once
// TGA through stb_image and stb_image_write: decoding to grey, grey-alpha, RGB or RGBA
// (8 bits) after checking the header's size against the file, and encoding BMP (24-bit)
// and TGA (RLE, RGB or RGBA). BMP files are read by our own reader (bmp_file.h).
#include <cstdint>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

// A TGA header that is plausible (TGA has no signature): colour-map and image types,
// sizes and depths of the kinds the decoder reads.
bool looks_like_tga(std::span<const uint8_t> bytes);

// A BMP ("BM", read by decode_bmp) or TGA file.
Result<DecodedImage> decode_bmp_tga(std::span<const uint8_t> bytes);

// 8-bit RGB.
Result<std::vector<uint8_t>> encode_bmp(std::span<const uint8_t> rgb, uint32_t width, uint32_t height);
// 8-bit RGB (channels 3) or RGBA (channels 4).
Result<std::vector<uint8_t>> encode_tga(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                        uint32_t channels);

}  // namespace orvane
