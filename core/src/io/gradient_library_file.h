#pragma once
// The gradient library's store: "gradients.json" in a folder the caller names (the
// application passes the "patterns" folder of its settings folder), a JSON array of
// gradients with two-space indentation.
#include <cstddef>
#include <filesystem>

#include "base/result.h"

namespace orvane {

inline constexpr const char* kGradientLibraryFileName = "gradients.json";

// Makes the gradients of "gradients.json" in the folder, each normalised, the whole
// library and returns how many there were. A file that cannot be read gives 0 and leaves
// the library as it was; text that is not an array of gradients is a manifest error and
// changes nothing.
Result<size_t> load_gradient_library(const std::filesystem::path& folder);

// Writes the whole library to "gradients.json" in the folder (created with its parents),
// through a temporary file renamed over the old one, so a failed save leaves the old file
// whole. I/O errors for the folder and the write, a manifest error when a gradient cannot
// be written.
Status save_gradient_library(const std::filesystem::path& folder);

}  // namespace orvane
