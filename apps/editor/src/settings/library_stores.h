#pragma once
// The library stores kept beside the settings file: the gradient library's
// "gradients.json" in the settings folder's "patterns" folder.
#include <filesystem>
#include <optional>

namespace orvane {

// The folder of the library stores: "patterns" in the settings folder.
std::optional<std::filesystem::path> library_stores_dir();

// Loads the gradient library from its store; a store that does not parse is noted in
// the run log and left as it is (the built-in gradients stay).
void load_library_stores();

}  // namespace orvane
