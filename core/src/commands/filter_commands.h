#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Registers the document commands of the operation engine: "image.adjust.desaturate"
// (the Desaturate pass on the active layer, fadeable), "filter.last" (the newest recent
// filter, else the session's last operation, else its last blur or sharpen command,
// else nothing) and the family
// "filter.recent." followed by a number (that entry of the recent-filters list, else
// "no such recent filter").
void register_filter_commands();

// The number after "filter.recent.": an optional single "+", then one or more decimal
// digits and nothing else, at most 2^64 − 1; none otherwise.
std::optional<uint64_t> parse_recent_filter_index(std::string_view text);

}  // namespace orvane
