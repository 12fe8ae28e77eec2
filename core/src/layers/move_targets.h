#pragma once
// The layers a move or transform of the active layer acts on.
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

class EditSession;

// An active group gives its non-group members (depth first, bottom first), each with
// its linked mask layer or, for a mask layer, its owner; "the group is empty" when there
// are none. Another layer gives itself with its linked mask (a mask layer its owner in
// front), then the layers linked with it, each with its linked mask or owner, each id
// once. "no active layer" when no layer has the active id.
Result<std::vector<LayerId>> resolve_move_targets(const EditSession& session);

}  // namespace orvane
