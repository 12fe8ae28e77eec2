#pragma once
// Showing a tool's cursor over the canvas: a system kind sets the toolkit's pointer, any
// other kind hides it and is kept for the overlays to paint.
#include "canvas/cursor_kind.h"

namespace orvane {

class App;

void show_tool_cursor(App& app, const CursorKind& kind);

// The window shows the pointer the frame's state names where the toolkit has no such
// shape (the crosshair of the operation dialogs over the canvas, of Select and Mask and
// of the warp and transform handles); called once a frame, after the phases that set it.
void show_state_cursor_in_window(const App& app);

}  // namespace orvane
