#pragma once
// The commands on several layers of the tree at once (group, merge, delete, link,
// select all or linked, clip) and the one rule every layer command resolves its layer
// by: the target layer, where a mask layer stands for its owner and a filter-mask side
// layer for its smart object. Each command records one history entry or, failing,
// nothing, and leaves the active and selected layers as they were.
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"

namespace orvane {

// The active layer with a mask layer replaced by its owner and a side layer by its
// smart object; "no active layer" when none is active. The id may name no layer.
Result<LayerId> active_target_layer_id(const EditSession& session);

// "Group Layers": a new group "Group N" (N = groups in the tree + 1) directly above
// the last target, holding every target in tree order; it becomes active, the
// selection of layers is emptied. "no layers selected" without targets.
Result<LayerId> group_layers(EditSession& session);

// "Merge Layers": the targets that are raster layers flattened (each as if shown)
// into the lowest of them, which keeps its place and properties but opacity 1,
// Normal and no mask; the others are deleted. Answers false, changing nothing, when
// fewer than two raster targets exist: the caller merges down instead.
Result<bool> merge_layers(EditSession& session);

// "Delete Layers": every target; refused when the targets hold the whole root list.
// The top root layer becomes active.
Status delete_layers(EditSession& session);

// "Create Clipping Mask" / "Release Clipping Mask" on the target layer.
Status toggle_clipping_mask(EditSession& session);

// "Link Layers" with a new link group, or "Unlink Layers" when the targets already
// share one.
Status link_layers(EditSession& session);

// The other non-group layers sharing the layer's link group, in tree order.
std::vector<LayerId> linked_layer_ids(const EditSession& session, LayerId id);

// The active layer's link group becomes the selected layers (no history).
Status select_linked_layers(EditSession& session);

// Every non-group layer selected (the last one active when none was), or, with
// select false, no layer selected or active. No history.
void select_all_layers(EditSession& session, bool select);

// The layers among `layers` (in their order) whose id is in `ids`, that hold pixels
// and carry no adjustment.
std::vector<LayerId> collect_selected_pixel_layers(const std::vector<const Layer*>& layers,
                                                   const std::unordered_set<LayerId>& ids);

// The tree in walk order as references (collect_selected_pixel_layers' input).
std::vector<const Layer*> tree_walk(const Document& doc);

}  // namespace orvane
