#pragma once
// The 72 × 72 angle and roundness widget of the brush tip, shown by the brush picker
// and the Brush Settings panel: drag a handle for roundness, anywhere else for angle.
#include "paint/brush_params.h"

namespace orvane {

// Draws at the cursor and edits `dynamics.angle` and `dynamics.roundness` while dragged.
void draw_tip_shape_widget(BrushDynamics& dynamics);

}  // namespace orvane
