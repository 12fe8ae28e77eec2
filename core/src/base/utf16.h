#pragma once
// UTF-16 as the binary formats store it: big-endian code units, decoded lossily (an
// unpaired surrogate becomes U+FFFD) into UTF-8 text, and text encoded back into units.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The text of `unit_count` big-endian units at the start of `bytes` (which holds at
// least 2 × unit_count bytes), unpaired surrogates replaced.
std::string decode_utf16_be(std::span<const uint8_t> bytes, size_t unit_count);

// The same with every NUL character at the end removed (all of them).
std::string decode_utf16_be_trimmed(std::span<const uint8_t> bytes, size_t unit_count);

// The UTF-16 units of UTF-8 text (invalid bytes read as U+FFFD).
std::vector<uint16_t> utf16_units(std::string_view text);

}  // namespace orvane
