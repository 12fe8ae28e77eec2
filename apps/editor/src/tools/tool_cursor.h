#pragma once
// Showing a tool's cursor over the canvas: a system kind sets the toolkit's pointer, any
// other kind hides it and is kept for the overlays to paint.
#include "canvas/cursor_kind.h"

namespace orvane {

class App;

void show_tool_cursor(App& app, const CursorKind& kind);

}  // namespace orvane
