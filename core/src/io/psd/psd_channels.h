#pragma once
// Decoding the compressed rows of a PSD channel or merged-image plane into a plane of
// exactly height × ceil(width × depth / 8) bytes, and bringing planes to 8 bits (plus
// the low bytes of 16-bit samples).
#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace orvane {

uint64_t psd_row_bytes(uint64_t width, uint32_t depth);

// What one decoded plane of a rectangle holds at once: its samples at the file's depth,
// their 8-bit form and (16 bits) their low bytes.
uint64_t psd_plane_memory(uint64_t width, uint64_t height, uint32_t depth);

// The most bytes a channel's data (its compression code first) can decode to: raw data
// its own length, PackBits 128 bytes for every 2, Deflate 1032 for every byte (their best
// ratios), each with kPsdShortChannelAllowance for a channel cut short; an unknown code
// decodes to nothing and holds only the allowance.
inline constexpr uint64_t kPsdShortChannelAllowance = 4096;
uint64_t psd_channel_capacity(std::span<const uint8_t> bytes);

// The channel's bytes start with the compression code (0 raw, 1 PackBits, 2 ZIP, 3 ZIP
// with prediction). Short or long data is padded or cut; an empty rectangle gives an
// empty plane without looking at the bytes; a plane beyond the data's capacity is
// refused before it is allocated.
Result<std::vector<uint8_t>> read_psd_channel_data(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                                   uint32_t depth, bool psb);

// 1 bit: 1 is black (0), 0 white (255); 16 bits: the high byte; 32 bits: linear floats
// encoded with the sRGB curve.
std::vector<uint8_t> psd_samples_to_8bit(std::vector<uint8_t> plane, uint32_t width, uint32_t depth);

// The low byte of every big-endian 16-bit sample.
std::vector<uint8_t> psd_low_bytes(std::span<const uint8_t> plane);

}  // namespace orvane
