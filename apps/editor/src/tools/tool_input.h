#pragma once
// The canvas's "tool" phase: once per frame for the active view, after the picture and
// before the overlays, the pointer goes to the tool in effect (Space and the middle
// button pan, Space with Alt or Ctrl zooms) and presses, drags, releases and clicks
// become tool actions.
#include <optional>
#include <string>

#include "base/rect.h"
#include "canvas/canvas_response.h"

namespace orvane {

class App;

// The tool the pointer works with this frame: "hand" for Space (unless a field has the
// keys) or the middle button, "zoom" for Space with Alt or Ctrl, else the active tool.
std::string effective_tool(const std::string& active_tool, const CanvasResponse& response);

// The trace line OV_DEBUG prints each frame (without its line feed).
std::string tool_trace_line(const CanvasRect& canvas, const CanvasResponse& response);

// The bounds of the active document's selected pixels (values above 0) within the
// canvas; none without a selection or with nothing selected.
std::optional<Rect> active_selection_bounds(const App& app);

void handle_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& response);

}  // namespace orvane
