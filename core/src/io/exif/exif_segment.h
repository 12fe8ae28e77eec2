#pragma once
// Splicing an EXIF block into JPEG bytes as an APP1 segment.
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

// The JPEG with "FF E1, length, Exif\0\0, block" right after SOI, or after the APP0
// segment that follows it. Returned unchanged when the bytes do not start with SOI, when
// the APP0 segment is malformed or runs past the end, and when the block does not fit in
// one segment (over 65527 bytes).
std::vector<uint8_t> insert_exif_segment(std::span<const uint8_t> jpeg, std::span<const uint8_t> block);

}  // namespace orvane
