#pragma once
// JPEG marker codes, the zig-zag coefficient order and the segment writer shared by the
// encoder and the decoder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

namespace jpeg_marker {
inline constexpr uint8_t kSof0 = 0xC0;
inline constexpr uint8_t kSof1 = 0xC1;
inline constexpr uint8_t kSof2 = 0xC2;
inline constexpr uint8_t kDht = 0xC4;
inline constexpr uint8_t kDac = 0xCC;
inline constexpr uint8_t kRst0 = 0xD0;
inline constexpr uint8_t kRst7 = 0xD7;
inline constexpr uint8_t kSoi = 0xD8;
inline constexpr uint8_t kEoi = 0xD9;
inline constexpr uint8_t kSos = 0xDA;
inline constexpr uint8_t kDqt = 0xDB;
inline constexpr uint8_t kDnl = 0xDC;
inline constexpr uint8_t kDri = 0xDD;
inline constexpr uint8_t kApp0 = 0xE0;
inline constexpr uint8_t kApp2 = 0xE2;
inline constexpr uint8_t kApp14 = 0xEE;
}  // namespace jpeg_marker

// kJpegZigzag[k] is the natural (row-major) index of the coefficient at zig-zag position k.
// Entries 64 … 79 repeat 63 so that a position one past the band can be looked up safely.
extern const std::array<uint8_t, 80> kJpegZigzag;

// Appends FF, the marker code, the length (2 + payload size) and the payload.
// The payload must hold at most 65533 bytes.
void append_jpeg_segment(std::vector<uint8_t>& out, uint8_t marker, std::span<const uint8_t> payload);

}  // namespace orvane
