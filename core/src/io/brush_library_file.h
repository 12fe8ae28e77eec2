#pragma once
// The brush library's store in a folder: "brushes.json" (an array of names, two-space
// indentation) and "tip-<N>.png", an 8-bit grey image per brush holding
// 255 − round(v · 255) (black is full paint).
#include <cstddef>
#include <filesystem>

#include "base/result.h"

namespace orvane {

inline constexpr const char* kBrushManifestName = "brushes.json";

// Replaces the library by the store's brushes and answers their number. A manifest that
// cannot be read gives 0 and keeps the library; one that does not parse is the manifest
// error and keeps it too. A missing or undecodable tip drops only its brush.
Result<size_t> load_brush_library(const std::filesystem::path& folder);

// Writes every brush's tip and then the manifest with all names; a brush whose tip is
// empty or shorter than width × height gets no file. Old tips past the count stay.
Status save_brush_library(const std::filesystem::path& folder);

}  // namespace orvane
