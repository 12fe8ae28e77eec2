#pragma once
// The commands that reshape the layer tree around the active layer: grouping and
// ungrouping it, moving and arranging it in its list, reversing its list, deleting it
// and deleting every hidden layer. Each records one undo step; a failed command
// changes neither the document nor the active layer.
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"

namespace orvane {

// "Group Layers": a new group "Group 1" directly above the active layer, holding it.
Result<LayerId> group_active_layers(EditSession& session);
// "Ungroup Layers": the active group's children take its place in their order.
Status ungroup_active_group(EditSession& session);
// "Move Layer" to the place (index counted before the layer is taken out).
Status move_active_layer_to(EditSession& session, const LayerPlace& place);
// "Move Layer" within the layer's own list: "front", "forward", "backward" or "back"; a
// layer already at that end records nothing.
Status arrange_active_layer(EditSession& session, std::string_view word);
// "Reverse": the active layer's list upside down.
Status reverse_layer_order(EditSession& session);
// "Delete Layer"; the only root layer cannot be deleted.
Status delete_active_layer(EditSession& session);
// "Delete Hidden Layers": every hidden layer, a hidden group with all it holds.
Status delete_hidden_layers(EditSession& session);

}  // namespace orvane
