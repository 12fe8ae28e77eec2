#pragma once
// The crop tool on the canvas: its automatic box, the drags that draw, move, resize and
// rotate it (or move the image under it), the arrow keys, and the crop itself as one
// history step "Crop". The geometry is crop_box's; the state is `App::crop`.
#include "app/app.h"
#include "canvas/canvas_response.h"

namespace orvane {

// Lays the automatic box out (around the selection, else over the canvas) while the crop
// tool is active and the box is missing or was laid out for another view or canvas size.
void reset_crop_box(App& app);

// "crop.commit", Enter and a double-click inside the box.
void commit_crop(App& app);
// "crop.cancel": the box goes and the automatic one comes back.
void cancel_crop(App& app);

// The arrow keys with the crop tool: the image moves under the box, or in classic mode
// the box itself; 1 pixel a press, 10 with Shift. True when a box took the key.
bool nudge_crop(App& app, int dx, int dy, bool shift);

// The canvas zoom in screen points per document pixel, never below 0.001.
float crop_zoom_ratio(const DocView& view);

}  // namespace orvane
