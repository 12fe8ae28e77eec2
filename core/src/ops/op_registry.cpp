#include "ops/op_registry.h"

#include "ops/op_table.h"

namespace orvane {

OpRegistry build_op_registry() {
    OpRegistry registry;
    for (const OpEntry& entry : op_table()) registry.push_back(entry.describe());
    return registry;
}

std::optional<OpSpec> find_filter_op_spec(std::string_view id) {
    if (const OpEntry* entry = find_op(id)) return entry->describe();
    return std::nullopt;
}

}  // namespace orvane
