#pragma once
// What a file's name says: its extension, and the name a document or layer takes from it.
#include <filesystem>
#include <optional>
#include <string>

namespace orvane {

// The last component's text after its last "." (invalid UTF-8 as U+FFFD), lower-cased
// in ASCII; none without a ".", when the only "." is the first character, or for "..".
std::optional<std::string> path_extension(const std::filesystem::path& path);

// The last component without its last extension; "Smart Object" without a component.
std::string smart_object_name_for_path(const std::filesystem::path& path);

}  // namespace orvane
