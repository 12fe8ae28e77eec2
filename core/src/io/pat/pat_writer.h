#pragma once
// Writing Photoshop patterns: always 8-bit RGB with raw channel data, an alpha channel
// only where some pixel is not opaque. Nothing here can fail.
#include <cstdint>
#include <span>
#include <vector>

#include "model/pattern_library.h"

namespace orvane {

// A pattern file of the patterns. With `full_channel_list` every record carries the 24
// channel entries of the PSD form (empty ones included), else an opaque pattern has only
// its three colour entries.
std::vector<uint8_t> encode_pat_file(std::span<const Pattern> patterns, bool full_channel_list);

// One pattern's record as the PSD writer embeds it (the full channel list, position 0).
std::vector<uint8_t> encode_psd_pattern_record(const Pattern& pattern);

// One channel (0 red, 1 green, 2 blue, 3 alpha) as width × height bytes.
std::vector<uint8_t> pattern_plane(const Pattern& pattern, int channel);

// The name a pattern is stored under: "$$$/Presets/Patterns/", its letters and digits,
// "=", the name.
std::string stored_pattern_name(std::string_view name);

}  // namespace orvane
