#pragma once
// Edit > Content-Aware Scale: the active layer's picture over the canvas resized by seams
// of least energy, centred in the unchanged canvas, as one step "Content-Aware Scale".
#include <cstdint>

#include "base/result.h"

namespace orvane {

class EditSession;

// Targets of 0 become 1 and are at most twice the canvas side (a widening adds at most
// side − 1). Errors: "no active layer", is a group, "the area is too large to process".
Status content_aware_scale(EditSession& session, uint32_t width, uint32_t height);

}  // namespace orvane
