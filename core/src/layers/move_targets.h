#pragma once
// The layers a move or transform of the active layer acts on.
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

class EditSession;

// An active group gives its raster layers (pre-order, nested groups walked), an active
// layer mask its owner, any other layer itself. "no active layer" without an active
// layer; "the group is empty" for a group without raster layers; layer not found when the
// active id names nothing.
Result<std::vector<LayerId>> resolve_move_targets(const EditSession& session);

}  // namespace orvane
