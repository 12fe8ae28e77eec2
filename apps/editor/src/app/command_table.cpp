/*
 * Keeps whole ids and prefixes in two maps, where adding a name again replaces its entry.
 */
#include "app/command_table.h"

namespace orvane {

void CommandTable::add(std::string id, CommandEntry entry) { exact_.insert_or_assign(std::move(id), std::move(entry)); }

void CommandTable::add_prefix(std::string prefix, CommandEntry entry) {
    prefixes_.insert_or_assign(std::move(prefix), std::move(entry));
}

const CommandEntry* CommandTable::find(const std::string& id) const {
    if (auto it = exact_.find(id); it != exact_.end()) return &it->second;
    const CommandEntry* found = nullptr;
    size_t longest = 0;
    for (const auto& [prefix, entry] : prefixes_) {
        // With "a." and "a.b." both present, "a.b.c" gets "a.b.". An empty prefix never matches,
        // since its length is not above 0.
        if (prefix.size() > longest && id.starts_with(prefix)) {
            found = &entry;
            longest = prefix.size();
        }
    }
    return found;
}

}  // namespace orvane
