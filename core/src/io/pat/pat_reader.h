#pragma once
// Reading Photoshop patterns: pattern files (.pat) and the embedded pattern lists of PSD
// documents and layer style files. Grayscale, indexed, RGB and multichannel records
// become RGBA patterns; other modes and records whose sizes disagree are skipped. A
// failure is a format CoreError "not a Photoshop pattern (.pat) file: " and a reason,
// and keeps nothing read before it.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "base/result.h"
#include "io/pat/pattern_record.h"

namespace orvane {

inline constexpr std::string_view kPatErrorPrefix = "not a Photoshop pattern (.pat) file: ";

// A record is allocated only up to these sizes, and only while it has at most
// kMaxPatternPixelsPerByte pixels per byte of its channel data present; beyond them the
// data cannot back the record ("file ends early").
inline constexpr uint32_t kMaxPatternSide = 30000;
inline constexpr uint64_t kMaxPatternPixels = uint64_t(1) << 26;
inline constexpr uint64_t kMaxPatternPixelsPerByte = 128;

Result<std::vector<Pattern>> read_pat_file(std::span<const uint8_t> bytes);
Result<std::vector<PatternRecord>> parse_pat_patterns(std::span<const uint8_t> bytes);
// One record at the reader's position; none for a skipped record (the reader is then
// past it).
Result<std::optional<PatternRecord>> parse_pattern_record(ByteReader& in);

}  // namespace orvane
