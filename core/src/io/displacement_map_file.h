#pragma once
// Loading any image file the raster opener reads as a displacement map: its red channel
// shifts horizontally, its green channel vertically (128: no shift).
#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.h"

namespace orvane {

// The name a map file is listed under: the file name without its last extension (a name
// whose only dot leads keeps it whole); "Map" without a file name or valid text.
std::string displacement_map_name(const std::filesystem::path& path);

// Opens the file, takes the first layer of its tree (bottom first, each group before its
// children) and registers its pixels as a map under the file's name; the map's option
// index. The opener's error, or "the map has no pixels"; nothing registered then.
Result<size_t> load_displacement_map_file(const std::filesystem::path& path);

}  // namespace orvane
