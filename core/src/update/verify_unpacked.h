#pragma once
// Checks an unpacked package file by file against the package's description.
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "update/update_manifest.h"

namespace orvane {

// Every file the asset lists must be a plain file in `folder` (reached through real
// folders, never through a link) with exactly the listed SHA-256. Returns the listed names
// in manifest order; reads only, leaves the folder as it was.
Result<std::vector<std::string>> verify_unpacked_update(const std::filesystem::path& folder, const Asset& asset);

}  // namespace orvane
