#pragma once
// The perspective crop on the canvas: a dragged box whose corners are then moved onto a
// plane seen in perspective, straightened by the core into one "Perspective Crop". The
// state is `App::perspective_crop`; the quadrilateral is drawn with the crop frames.
#include <array>
#include <optional>

#include "app/app.h"

namespace orvane {

// Even-odd test over the edges 0 → 1 → 2 → 3 → 0.
bool quad_contains(const std::array<ViewPoint, 4>& corners, ViewPoint p);

// What a press at document point `s` grabs: the first corner within 9 screen points, else
// -2 inside the quadrilateral, else -1 (a new box).
int32_t perspective_crop_handle_at(const PerspectiveCropState& s, ViewPoint p, float zoom_ratio);

// One frame of the drag at document point `l`.
void step_perspective_crop_drag(PerspectiveCropState& s, ViewPoint l);

// "pcrop.commit", Enter and a double-click inside: the quadrilateral goes either way.
void commit_perspective_crop(App& app);

}  // namespace orvane
