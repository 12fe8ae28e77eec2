#pragma once
// The ruler and count tools: one measured line per view whose ends can be dragged again,
// and numbered count marks placed by clicks and removed by Alt-clicks. Both live in the
// view only, never in the document's history; the overlays draw them.
#include <optional>
#include <string>

#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

class App;

void measure_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& response, const std::string& tool);

// The index of the count mark Alt-click at `p` removes: the latest placed within `reach`
// document pixels; none when no mark is that close.
std::optional<size_t> count_mark_to_remove(const DocView& view, ViewPoint p, float reach);

// The measured line with its end crosses, while the ruler tool is active.
void draw_ruler_line(const DocView& view, ImDrawList& painter, const CanvasRect& canvas);
// The count marks, numbered from 1 in the order they were placed.
void draw_count_marks(const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

}  // namespace orvane
