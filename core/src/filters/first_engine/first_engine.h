#pragma once
// The first engine's filters and colour adjustments: whole-map kernels by operation id,
// attached to their described entries of the operation table at start-up.
#include <string_view>
#include <vector>

#include "ops/op_table.h"

namespace orvane {

// Every kernel of this family, in the registry's order.
const std::vector<OpKernelRow>& first_engine_filters();
// The ids of this family, in the registry's order.
const std::vector<std::string_view>& first_engine_ids();
// The kernel of exactly that id (byte for byte), or null.
const TileMapKernel* find_first_engine_filter(std::string_view id);

// Gives each described entry of this family its kernel (start-up, before any operation).
void attach_first_engine_kernels();

}  // namespace orvane
