#pragma once
// Writing EXIF directories and rebuilding a source block for an exported image: what
// described the old pixels' storage is dropped, what describes the picture is kept.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/exif/exif_reader.h"
#include "base/result.h"

namespace orvane {

// Largest block that fits in one APP1 segment ("Exif\0\0" and the 16-bit length).
inline constexpr size_t kMaxExifBlockBytes = 65527;

// Appends an IFD (count, entries, next-IFD offset 0) and its value area to `out`, in the
// given byte order; values over 4 bytes go to the value area, each padded to an even
// length. Returns, for each entry, the position in `out` of its 4-byte value field.
// CoreError::format (and `out` unchanged) for more than 65535 entries or offsets past
// 32 bits.
Result<std::vector<size_t>> write_ifd(std::vector<uint8_t>& out, ByteOrder order,
                                      std::span<const IfdEntry> entries);

// A new block for an image of `width` × `height` that is upright (Orientation 1), without
// thumbnail, strips, tiles, resolution, profile, XMP, IPTC or maker note, with ColorSpace
// sRGB (1) when `srgb` is set, else uncalibrated (65535). Keeps the byte order; kept
// values keep their bytes. CoreError::format for an unreadable block or IFD0 and for a
// result over kMaxExifBlockBytes.
Result<std::vector<uint8_t>> rewrite_exif_for_export_checked(std::span<const uint8_t> block, uint32_t width,
                                                             uint32_t height, bool srgb);
std::optional<std::vector<uint8_t>> rewrite_exif_for_export(std::span<const uint8_t> block, uint32_t width,
                                                            uint32_t height, bool srgb);

}  // namespace orvane
