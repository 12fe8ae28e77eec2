#pragma once
// Reading Photoshop descriptors from bytes. Every reader takes a ByteReader at the
// value to read and leaves it past what it read. A failure is a format CoreError whose
// text is the prefix given (by default the layer-style file's) and a reason: "truncated",
// "unknown descriptor value", "unknown reference" or "nested too deeply" (objects and
// lists deeper than kMaxDescriptorDepth). Nothing is reserved from counts in the data.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "base/result.h"
#include "io/descriptor/descriptor.h"

namespace orvane {

inline constexpr std::string_view kAslErrorPrefix = "not a Photoshop layer style (.asl) file: ";
// Objects and lists nest at most this deep (the top descriptor is level 1).
inline constexpr int kMaxDescriptorDepth = 64;

// The error of a reason under a prefix.
CoreError descriptor_error(std::string_view prefix, std::string_view reason);

// Unicode string: u32 unit count, the units; trailing NULs removed.
Result<std::string> read_unicode_string(ByteReader& in, std::string_view prefix = kAslErrorPrefix);
// u32 length and the bytes, as lossy UTF-8.
Result<std::string> read_byte_string(ByteReader& in, std::string_view prefix = kAslErrorPrefix);
// Identifier: u32 length L, then 4 bytes when L is 0, else L bytes.
Result<std::string> read_id(ByteReader& in, std::string_view prefix = kAslErrorPrefix);

Result<Descriptor> read_descriptor(ByteReader& in, std::string_view prefix = kAslErrorPrefix);
// A 4-byte type code and its payload.
Result<DescValue> read_desc_value(ByteReader& in, std::string_view prefix = kAslErrorPrefix);

// A descriptor from a block that starts with two version words (skipped unexamined);
// bytes after the descriptor are ignored.
Result<Descriptor> parse_asl_descriptor(std::span<const uint8_t> block, std::string_view prefix = kAslErrorPrefix);

}  // namespace orvane
