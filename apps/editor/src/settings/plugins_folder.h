#pragma once
// The plug-ins: action files (.json, any case) in the "Plug-ins" folder of the settings
// folder, listed afresh on every call.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The settings folder joined with "Plug-ins"; none without a settings folder.
std::optional<std::filesystem::path> plugins_dir();

// The full paths of the folder's entries whose extension is "json" in any case (a name
// whose only dot leads it has none), in byte order; empty when the folder is missing.
std::vector<std::filesystem::path> list_plugin_files();

// The name a plug-in is shown by: the file name without its last extension.
std::string plugin_display_name(const std::filesystem::path& file);

}  // namespace orvane
