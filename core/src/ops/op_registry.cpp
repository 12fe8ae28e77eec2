#include "ops/op_registry.h"

#include "ops/op_table.h"
#include "ops/registry/dialog_command_specs.h"

namespace orvane {

OpRegistry build_op_registry() {
    OpRegistry registry;
    registry.reserve(op_table().size());
    for (const OpEntry& entry : op_table())
        if (entry.described()) registry.push_back(entry.describe());
    return registry;
}

// Only the matching entry is described: the constant rows need no rebuilding, and the
// library-dependent option lists are read at this moment all the same.
std::optional<OpSpec> find_filter_op_spec(std::string_view id) {
    if (const OpEntry* entry = find_op(id); entry && entry->described()) return entry->describe();
    return std::nullopt;
}

std::optional<OpSpec> find_op_spec(std::string_view id) {
    if (std::optional<OpSpec> spec = find_filter_op_spec(id)) return spec;
    return find_dialog_command_spec(id);
}

std::string op_title(std::string_view id) {
    if (std::optional<OpSpec> spec = find_filter_op_spec(id)) return spec->title;
    return std::string(id);
}

}  // namespace orvane
