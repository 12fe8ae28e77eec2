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
#include "io/jpeg/jpeg_decode.h"
#include "base/result.h"

namespace orvane {

// Deflate cannot expand one byte into more than 1032.
inline constexpr uint64_t kDeflateMaxExpansion = 1032;

// Palettes become RGB (RGBA with transparency), low bit depths 8 bits, tRNS an alpha
// channel. The size in IHDR is checked against the IDAT bytes before anything is
// allocated; the profile is libpng's reading of iCCP.
Result<DecodedImage> decode_png(std::span<const uint8_t> bytes);

// The picture decode_png_rgb8_rows gave to its sink.
struct PngRowsImage {
    uint32_t width = 0, height = 0;
    std::optional<std::vector<uint8_t>> icc_profile;  // as decode_png reads it
};

// A PNG whose rows decode to 8-bit RGB and that is not interlaced, decoded a few rows at a
// time into `sink` (from the calling thread, top to bottom) with the rows decode_png gives,
// so that no buffer of the whole picture is made; nullopt, with nothing given to the sink,
// for the other kinds, which decode_png decodes whole. The same checks and refusals as
// decode_png; after a refusal the rows already given mean nothing.
Result<std::optional<PngRowsImage>> decode_png_rgb8_rows(std::span<const uint8_t> bytes, JpegRowSink& sink);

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
