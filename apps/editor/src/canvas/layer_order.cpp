/*
 * Walks the layer tree in reverse storage order, appending to the caller's list without clearing
 * it first.
 */
#include "canvas/layer_order.h"

namespace orvane {

void collect_layer_ids_top_down(const std::vector<Layer>& layers, std::vector<LayerId>& out) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        out.push_back(it->id);
        if (const auto* children = it->children()) collect_layer_ids_top_down(*children, out);
    }
}

}  // namespace orvane
