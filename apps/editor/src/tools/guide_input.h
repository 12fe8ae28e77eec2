#pragma once
// The guide step of the canvas tool phase: guides pulled out of the rulers, moved with
// the move tool or Ctrl, and deleted by dragging them back onto a ruler.
#include <string>

#include "canvas/canvas_response.h"

namespace orvane {

class App;

// Runs before the tools; true when it took the pointer this frame (a guide drag under
// way or starting, or the pointer resting on a ruler band or on a guide it could move).
bool handle_guide_input(App& app, const CanvasRect& canvas, const CanvasResponse& response,
                        const std::string& effective_tool);

}  // namespace orvane
