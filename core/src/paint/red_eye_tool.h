#pragma once
// The Red Eye Tool: within a disc around the clicked pixel, every strongly red pixel of
// the active raster layer is pulled toward a dark neutral grey with a soft edge, as one
// "Red Eye Tool" step.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"

namespace orvane {

// `pupil_radius` in pixels (at least 2; NaN counts as 2); `darken` 0 keeps the grey at
// the mean of green and blue, 1 darkens it to 30 %. Fails, changing nothing, with "no
// active layer", the group error or "no red eye found here".
Status red_eye_tool(EditSession& session, int32_t cx, int32_t cy, float pupil_radius, float darken);

}  // namespace orvane
