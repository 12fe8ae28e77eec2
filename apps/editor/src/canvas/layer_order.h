#pragma once
// The order the layers are shown and stepped through: top of the stack first.
#include <vector>

#include "model/layer.h"

namespace orvane {

// The layer ids of a layer list from the top of the stack down, each group followed
// by its own children (also top down).
void collect_layer_ids_top_down(const std::vector<Layer>& layers, std::vector<LayerId>& out);

}  // namespace orvane
