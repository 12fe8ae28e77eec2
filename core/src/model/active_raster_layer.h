#pragma once
// The active layer as the target of a pixel command.
#include "base/layer_id.h"
#include "base/result.h"

namespace orvane {

class EditSession;

// The active layer's id when it is a raster layer; "no active layer" when none is active
// or no layer has its id, the group error when it is a group.
Result<LayerId> active_raster_layer_id(const EditSession& session);

}  // namespace orvane
