#pragma once
// The rectangle drags of the slice, frame, artboard and object-selection tools.
#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;

// Shift squares and Alt centres the rectangle whatever the tool; a rectangle narrower or
// lower than 2 pixels does nothing. A slice while slices are locked only says so in the
// status.
Status commit_tool_rect_drag(App& app, const drag::ToolRect& drag, ViewPoint end, ModifierFlags mods);

}  // namespace orvane
