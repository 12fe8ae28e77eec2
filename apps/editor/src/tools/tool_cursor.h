#pragma once
// Showing a tool's cursor over the canvas: a system kind sets the toolkit's pointer, any
// other kind hides it and is kept for the overlays to paint.
#include "canvas/cursor_kind.h"
#include "platform/window_cursors.h"

namespace orvane {

class App;

void show_tool_cursor(App& app, const CursorKind& kind);

// The window's own pointer for a system shape the toolkit lacks (the crosshair, the busy
// pointers, the shortcut arrow); None where the toolkit has the shape.
platform::WindowCursor window_cursor_for(SystemCursor shape);

// The window shows the pointer the frame's state names where the toolkit has no such
// shape (the crosshair of the operation dialogs over the canvas, of Select and Mask and
// of the warp and transform handles, the busy pointer while work runs, the rotate
// handle's shortcut arrow); called once a frame, after the phases that set it.
void show_state_cursor_in_window(const App& app);

}  // namespace orvane
