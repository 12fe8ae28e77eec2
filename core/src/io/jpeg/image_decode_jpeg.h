#pragma once
// The JPEG files the program's own decoder leaves alone (grey, CMYK, arithmetic coded,
// 12-bit, unusual sampling), decoded with libjpeg-turbo; and the ICC profile of a JPEG.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

// Grey files as Grey8, everything else as Rgb8 (CMYK and YCCK converted naively).
Result<DecodedImage> decode_jpeg_with_codec(std::span<const uint8_t> bytes);

// The profile carried by the APP2 "ICC_PROFILE" segments before the first scan, chunks
// joined by their sequence numbers; none when a chunk is missing or the set is malformed.
std::optional<std::vector<uint8_t>> jpeg_icc_profile(std::span<const uint8_t> bytes);

// The width and height of the first frame header before the first scan; none when the
// segments before it are malformed or the size is 0.
std::optional<std::array<uint32_t, 2>> jpeg_frame_size(std::span<const uint8_t> bytes);

}  // namespace orvane
