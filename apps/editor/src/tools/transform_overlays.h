#pragma once
// The running free transform's box and handles, and the warp's mesh, drawn over the
// canvas.
#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

void draw_transform_overlays(const App& app, const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
