#pragma once
// The filters the operation engine runs itself, by operation id.
#include <string_view>
#include <vector>

#include "ops/op_table.h"

namespace orvane {

// Every filter of this level, in a fixed order.
const std::vector<OpKernelRow>& engine_filters();
// The kernel of that id, or null.
const TileMapKernel* find_engine_filter(std::string_view id);

// Attaches each kernel to its operation's description in the operation table; an id the
// table does not describe (yet) is left out.
void register_engine_filters();

}  // namespace orvane
