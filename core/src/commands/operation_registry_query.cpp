#include "commands/operation_registry_query.h"

#include "ops/op_table.h"

namespace orvane {

// An entry that only describes (the layer-style effects' parameter lists) runs nothing,
// so it makes no menu item available; the dialog-command registry does not exist yet.
bool operation_registry_has(std::string_view id) {
    const OpEntry* entry = find_op(id);
    return entry && entry->runs();
}

}  // namespace orvane
