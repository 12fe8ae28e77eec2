#pragma once
// What the updater accepts from a manifest: download addresses and file names inside a
// package, and how a refused name is shown.
#include <string>
#include <string_view>

#include "update/update_server.h"

namespace orvane {

// Whether the address is "https://" + the update server's host (any letter case, its port
// exactly as named) + "/" + path.
bool is_allowed_update_url(std::string_view url, const UpdateServer& server = {});

// Whether a manifest's file name may be used as a path inside the unpacking folder:
// '/'-separated plain parts, no device names, nothing a Windows file system would refuse.
bool is_safe_relative_name(std::string_view name);

// The name as a quoted literal: in double quotes, '"' and '\' escaped, control characters
// as escape sequences.
std::string quoted_name(std::string_view name);

}  // namespace orvane
