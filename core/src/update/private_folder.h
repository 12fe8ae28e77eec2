#pragma once
// Folders of our own under the shared temporary folder, where anyone may create entries:
// a name another user (or a link) holds is refused, never written through or removed.
#include <filesystem>

#include "base/result.h"

namespace orvane {

// Removes what stands at `path` when it is ours and not a link; nothing there is fine.
// A link, or an entry of another user, is refused and left alone.
Status clear_own_entry(const std::filesystem::path& path);

// Makes `path` anew as a folder only we can enter (mode 0700): what we own there is
// removed first, missing parents are made. Refused like clear_own_entry.
Status make_private_folder(const std::filesystem::path& path);

// The system's message text for a failed file-system call.
CoreError file_system_error(int err);
CoreError file_system_error(const std::error_code& ec);

}  // namespace orvane
