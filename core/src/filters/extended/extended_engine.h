#pragma once
// The extended filters (the span blurs, the blur gallery, Displace, Shear, Custom,
// Lighting Effects, HDR Toning and the others): whole-map kernels by operation id,
// attached to their described entries of the operation table at start-up.
#include <string_view>
#include <vector>

#include "ops/op_table.h"

namespace orvane {

// The served filters, ordered by id length, then in a fixed order within one length.
const std::vector<OpKernelRow>& extended_filters();

// The kernel of that id (compared byte for byte), or null.
const TileMapKernel* find_extended_filter(std::string_view id);

// Gives each described entry of this family its kernel. Called once by start_core.
void attach_extended_filter_kernels();

}  // namespace orvane
