#pragma once
// The target path over the canvas while a path tool is active: the active path's lines
// in blue, its anchors as squares (filled when selected), the handles of the selected
// anchor and of the one being drawn, and the freehand stroke under way.
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

class App;

void draw_target_path(const App& app, const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
