#pragma once
// The pattern library's store in a folder: "patterns.json" ({"names": [...]}, two-space
// indentation, no final newline) and "pattern-<i>.png", an 8-bit RGBA image per pattern.
#include <cstddef>
#include <filesystem>

#include "base/result.h"

namespace orvane {

inline constexpr const char* kPatternManifestName = "patterns.json";

// Replaces the library by the store's patterns and answers their number. A manifest that
// cannot be read gives 0 and keeps the library; one that does not parse is the manifest
// error and keeps it too. A missing or undecodable image drops only its pattern.
Result<size_t> load_pattern_library(const std::filesystem::path& folder);

// Writes every pattern's image (bytes trunc(clamp(v) · 255 + 0.5)) and then the manifest
// with all names; a pattern without pixels gets no image. Old images past the count stay.
Status save_pattern_library(const std::filesystem::path& folder);

}  // namespace orvane
