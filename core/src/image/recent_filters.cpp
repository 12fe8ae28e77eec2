/*
 * Keeps a per-thread vector of used operations ordered from newest to oldest; recording moves an
 * id to the front, and readers receive copies, so later changes to the list do not reach them.
 */
#include "image/recent_filters.h"

#include <algorithm>

namespace orvane {
namespace {

std::vector<RecentFilter>& list() {
    thread_local std::vector<RecentFilter> entries;
    return entries;
}

}  // namespace

void remember_recent_filter(std::string_view op_id, const ParamMap& params) {
    auto& entries = list();
    // Erasing comes before inserting, since afterwards the match would remove the new entry too.
    // With A, B, C held, remembering C gives C, A, B.
    std::erase_if(entries, [&](const RecentFilter& e) { return e.op_id == op_id; });
    entries.insert(entries.begin(), RecentFilter{std::string(op_id), params});
    if (entries.size() > kRecentFilterLimit) entries.resize(kRecentFilterLimit);
}

void record_recent_filter_if_filter(std::string_view op_id, const ParamMap& params) {
    if (op_id.starts_with("filter.")) remember_recent_filter(op_id, params);
}

std::optional<RecentFilter> recent_filter_at(uint64_t position) {
    const auto& entries = list();
    if (position >= entries.size()) return std::nullopt;
    return entries[size_t(position)];
}

std::vector<std::string> recent_filters_list() {
    std::vector<std::string> ids;
    for (const RecentFilter& e : list()) ids.push_back(e.op_id);
    return ids;
}

void clear_recent_filters() { list().clear(); }

}  // namespace orvane
