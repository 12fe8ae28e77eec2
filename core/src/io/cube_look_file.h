#pragma once
// A .cube file loaded as a Color Lookup look, kept for the rest of the run.
#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.h"

namespace orvane {

// The look name of a path: the last component without its last extension; a hidden-file
// name (a leading "." that is its only one) and ".." whole; "LUT" when the path has no
// last component or it is not valid UTF-8.
std::string cube_look_name(const std::filesystem::path& path);

// Reads the file (an I/O error when it cannot be read or is not UTF-8 text), parses it
// and registers the table under cube_look_name; the look's index. A failure registers
// nothing.
Result<size_t> load_cube_look_file(const std::filesystem::path& path);

}  // namespace orvane
