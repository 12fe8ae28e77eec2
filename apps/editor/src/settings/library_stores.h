#pragma once
// The library stores kept beside the settings file: the gradient library's
// "gradients.json" and the pattern library's "patterns.json" with its images in the
// settings folder's "patterns" folder, the brush library's store in its "brushes" folder.
#include <filesystem>
#include <optional>

#include "base/result.h"

namespace orvane {

// The folder of the library stores: "patterns" in the settings folder.
std::optional<std::filesystem::path> library_stores_dir();

// The folder of the brush store: "brushes" in the settings folder.
std::optional<std::filesystem::path> brush_store_dir();

// Loads the gradient, pattern and brush libraries from their stores; a store that does
// not parse is noted in the run log and left as it is (the built-ins stay).
void load_library_stores();

// Write the gradient, pattern or brush library into its store (nothing without a settings
// folder).
Status save_gradient_store();
Status save_pattern_store();
Status save_brush_store();

}  // namespace orvane
