#pragma once
// PNG: decoding through libpng into the grey, grey-alpha, RGB and RGBA layouts of 8 or
// 16 bits; encoding (Deflate level 6, adaptive row filters, optional iCCP) with the header
// chunks from libpng and the rows filtered on the pool (png_row_filter.h) and compressed
// in order (png_chunk_stream.h), the same bytes libpng writes alone; or, for pictures
// written often and read by programs (snapshots), fast: zlib level 1 in bands deflated
// apart on the pool (png_band_deflate.h), other bytes, the same pixels.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/flat/image_decode.h"
#include "base/result.h"

namespace orvane {

// Deflate cannot expand one byte into more than 1032.
inline constexpr uint64_t kDeflateMaxExpansion = 1032;

// Palettes become RGB (RGBA with transparency), low bit depths 8 bits, tRNS an alpha
// channel. The size in IHDR is checked against the IDAT bytes before anything is
// allocated; the profile is libpng's reading of iCCP.
Result<DecodedImage> decode_png(std::span<const uint8_t> bytes);

// Samples interleaved, `channels` 1 … 4 (grey, grey + alpha, RGB, RGBA); exactly one of
// samples8 / samples16 holds width × height × channels values.
struct PngEncodeInput {
    uint32_t width = 0, height = 0;
    uint32_t channels = 4;
    std::span<const uint8_t> samples8;
    std::span<const uint16_t> samples16;
    bool sixteen_bit = false;
    std::optional<std::span<const uint8_t>> icc_profile;
};
enum class PngCompression {
    Small,  // libpng's bytes: level 6, one stream
    Fast,   // level 1, bands compressed apart on the pool
};
Result<std::vector<uint8_t>> encode_png(const PngEncodeInput& in, PngCompression compression = PngCompression::Small);

}  // namespace orvane
