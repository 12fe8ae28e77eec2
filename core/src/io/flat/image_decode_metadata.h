#pragma once
// Readers of the metadata a flat image file carries beside its pixels: the embedded ICC
// profile, the EXIF block, the orientation and the pixel density. They never fail: a
// malformed structure, short data or an offset out of range gives nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

// Largest ICC profile inflated from a PNG iCCP chunk; a larger one counts as none.
inline constexpr size_t kMaxInflatedIccBytes = size_t(64) << 20;

// The ICC profile stored in a PNG (iCCP before IDAT) or TIFF (tag 34675 of the first
// directory) file.
std::optional<std::vector<uint8_t>> find_embedded_icc_profile(std::span<const uint8_t> bytes);

// The EXIF (TIFF-structured) block of a JPEG (APP1), PNG (eXIf before IDAT) or WebP
// (EXIF chunk) file, when it begins with a TIFF header.
std::optional<std::vector<uint8_t>> extract_exif_block(std::span<const uint8_t> bytes);

// IFD0's Orientation (274) of an EXIF block when it is 1 … 8.
std::optional<uint16_t> exif_orientation(std::span<const uint8_t> block);

// The horizontal pixel density in dots per inch stored in a TIFF, PNG or JFIF file.
std::optional<float> image_resolution_dpi(std::span<const uint8_t> bytes);

}  // namespace orvane
