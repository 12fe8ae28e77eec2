#pragma once
// The operation registry: the OpSpec of every described entry of the operation table
// (op_table.h), built afresh on every query, and the lookups by id over it and over the
// dialog-command registry (registry/dialog_command_specs.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

using OpRegistry = std::vector<OpSpec>;

// The registry in the table's order (register_operation_descriptions): 146 entries once
// start_core has run.
OpRegistry build_op_registry();

// The registry's entry with exactly that id (byte for byte), or none; the
// dialog-command registry is not searched.
std::optional<OpSpec> find_filter_op_spec(std::string_view id);

// The operation registry's entry with that id, else the dialog-command registry's, else
// none.
std::optional<OpSpec> find_op_spec(std::string_view id);

// The operation's title, or the id itself when the operation registry lacks it.
std::string op_title(std::string_view id);

}  // namespace orvane
