#pragma once
// The note an update leaves in the program folder: which files were set aside under ".old"
// names (each with its size and last-write time, so that a file changed since is never
// deleted) and which download folder the new files came from.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json_value.h"
#include "base/result.h"

namespace orvane {

inline constexpr std::string_view kUpdateStateFileName = "Orvane-update.json";

// What a swap did: the files moved aside (target, set-aside path), the targets a new
// file was copied into, and the folders made for them (parents before their children), in
// order.
struct SwapRecord {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> set_aside;
    std::vector<std::filesystem::path> placed;
    std::vector<std::filesystem::path> made_folders;
};

struct FileSizeAndTime {
    uint64_t size = 0;
    uint64_t mtime_ns = 0;  // since 1970-01-01 00:00 UTC
};

// A plain file's size and last-write time; nothing for a link, a folder, a missing file
// or one last written before 1970.
std::optional<FileSizeAndTime> file_size_and_mtime(const std::filesystem::path& path);

// The full path of a set-aside entry that is still current: a plain relative ".old" path
// whose file still has the noted size and time. Nothing otherwise.
std::optional<std::filesystem::path> set_aside_entry_path(const std::filesystem::path& program_folder,
                                                          const JsonValue& entry);

// The state file's entries of an earlier update that are still current, in their order.
std::vector<JsonValue> current_set_aside_entries(const std::filesystem::path& program_folder);

// Writes {"old": earlier current entries then this swap's, "unpacked": download folder},
// compact with sorted keys, through a temporary file and a rename. The error is the
// system's text.
Status write_update_state(const std::filesystem::path& program_folder, const SwapRecord& swap,
                          const std::filesystem::path& download_folder);

}  // namespace orvane
