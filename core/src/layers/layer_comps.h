#pragma once
// Layer comps: named records of every layer's visibility and style, recorded, applied back
// and deleted, each one history entry.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer_comp.h"

namespace orvane {

// A copy of the list (styles deep-copied).
std::vector<LayerComp> clone_layer_comps(const std::vector<LayerComp>& comps);

// Each layer's id with a copy of its style (none without one), in the given order.
std::vector<std::pair<LayerId, std::optional<LayerStyle>>> capture_layer_comp_states(
    const std::vector<const Layer*>& layers);

// "New Layer Comp": every layer of the tree walk (groups included); a blank name becomes
// "Layer Comp N".
Status new_layer_comp(EditSession& session, const std::string& name);
// "Apply Layer Comp": recorded visibility and styles put back on the layers that still
// exist, as one entry; nothing is recorded when nothing differs. "no such layer comp".
Status apply_layer_comp(EditSession& session, size_t index);
// "Delete Layer Comp"; "no such layer comp".
Status delete_layer_comp(EditSession& session, size_t index);

}  // namespace orvane
