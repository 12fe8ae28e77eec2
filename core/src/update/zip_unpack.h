#pragma once
// Unpacks an update package (a ZIP archive held in memory) into a folder of our own, within
// fixed limits on the number of entries and the bytes written.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace orvane {

struct UnpackLimits {
    size_t max_entries = 1000;  // directory entries count too
    uint64_t max_total_bytes = uint64_t(512) << 20;  // file data written, all entries together
};

// Writes every file entry into `folder` (which exists) in central-directory order and
// returns the names written, each with '\' turned into '/'. Names are checked after that
// turn: one that would leave the folder is refused. Files are made as plain files of mode
// 0644 without following links, whatever modes or link flags the archive records.
// Errors are message texts ("zip: …", or the system's text).
Result<std::vector<std::string>> unpack_zip_into(std::span<const uint8_t> archive, const std::filesystem::path& folder,
                                                 const UnpackLimits& limits = {});

// Whether an entry name (with '/' separators) stays inside the folder it is unpacked into;
// gives the path inside it, its ".." and "." parts resolved.
bool resolve_entry_name(std::string_view name, std::filesystem::path& inside);

}  // namespace orvane
