#pragma once
// The program's own JPEG encoder: 8-bit RGB (or its luma alone) to a complete JFIF file.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "io/jpeg/jpeg_scan_writer.h"
#include "base/result.h"

namespace orvane {

// Largest profile that fits in 255 APP2 chunks of 65519 bytes.
inline constexpr size_t kJpegIccChunkBytes = 65519;
inline constexpr size_t kJpegMaxIccProfileBytes = 255 * kJpegIccChunkBytes;

// format 0: baseline with the fixed tables of the quality band; 2: progressive; any other
// value: baseline with optimised tables. `scans` picks the progressive script (≤ 3 A, 4 B,
// ≥ 5 C). `quality` 0 … 12 (larger acts as 12). EXIF is not written here: the caller
// splices its APP1 segment into the result. Pool: the MCU rows' colour conversion,
// transform and quantisation, then the scans (counted and coded apart) and the rows of a
// sequential scan (each follows a restart marker). The bytes are the same for every pool size and for either kernel set.
Result<std::vector<uint8_t>> encode_jpeg(std::span<const uint8_t> pixels, uint32_t width, uint32_t height,
                                         uint8_t quality, uint8_t format, uint8_t scans,
                                         std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                         bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// Rows of RGB pixels asked for top to bottom: rows [y0, y0 + count) into `out`, width × 3
// bytes each, back to back. A failure ends the encoding with its error.
using JpegRowSource = std::function<Status(uint32_t y0, uint32_t count, uint8_t* out)>;

// The file encode_jpeg makes of the pixels `rows` gives, asked for in bands of 256 rows.
// The sequential formats never hold more than one band's pixels and blocks: the
// statistics pass and the coding pass each ask for every row once. The progressive format
// gathers the whole picture first (every scan reads every block).
Result<std::vector<uint8_t>> encode_jpeg_rows(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                              uint8_t quality, uint8_t format, uint8_t scans,
                                              std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                              bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// The file encode_jpeg makes of the pixels `rows` gives, for a source that can give any rows
// at any time: bands of 32 rows are asked for from the pool's threads, several at once, and
// every row once. The sequential formats hold the coded symbols of the bands asked for (not
// their pixels or blocks) until the tables are chosen; the progressive format gathers the
// whole picture.
Result<std::vector<uint8_t>> encode_jpeg_bands(const JpegRowSource& rows, uint32_t width, uint32_t height,
                                               uint8_t quality, uint8_t format, uint8_t scans,
                                               std::optional<std::span<const uint8_t>> icc_profile, bool grey,
                                               bool large_image, const JpegKernels& kernels = jpeg_vector_kernels());

// The scan script of a format; with `grey` the AC scans of the chroma components are left out.
std::vector<JpegScan> jpeg_scan_script(uint8_t format, uint8_t scans, bool grey);

}  // namespace orvane
