#pragma once
// The recent-filters list of the Filter menu: newest first, at most five, one entry per
// operation id. One list per thread (only the GUI thread records), kept until the
// process ends and never saved.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/param_map.h"

namespace orvane {

struct RecentFilter {
    std::string op_id;
    ParamMap params;
};

inline constexpr size_t kRecentFilterLimit = 5;

// Puts the entry at the front, dropping any older entry of the same id and any past five.
void remember_recent_filter(std::string_view op_id, const ParamMap& params);
// remember_recent_filter for ids that begin with "filter." (adjustments never enter).
void record_recent_filter_if_filter(std::string_view op_id, const ParamMap& params);
// A copy of the entry at the position (0 = newest), or none past the end.
std::optional<RecentFilter> recent_filter_at(uint64_t position);
// The ids, newest first.
std::vector<std::string> recent_filters_list();
// Empties this thread's list (tests).
void clear_recent_filters();

}  // namespace orvane
