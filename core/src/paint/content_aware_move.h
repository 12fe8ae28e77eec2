#pragma once
// Content-Aware Move: the selected pixels of the active raster layer moved by whole
// pixels, the area they leave filled from its surroundings, and the selection moved with
// them, as one "Content-Aware Move" step.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// Fails with "no active layer", the group error, "select the area to move first",
// "nothing to copy" (the selection leaves no pixel) or the fill's own errors; a failure
// after the fill takes back what was recorded, so nothing changes.
Status content_aware_move(EditSession& session, int32_t dx, int32_t dy);

}  // namespace orvane
