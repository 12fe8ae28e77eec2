#pragma once
// The operation registry: the OpSpec of every entry of the operation table (op_table.h),
// built afresh on every query, and the lookups by id.
#include <optional>
#include <string_view>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

using OpRegistry = std::vector<OpSpec>;

// The registry in the table's order: the families as start_core registers them, the
// layer-style effect entries last.
OpRegistry build_op_registry();

// The first entry of the registry with that id, or none.
std::optional<OpSpec> find_filter_op_spec(std::string_view id);

}  // namespace orvane
