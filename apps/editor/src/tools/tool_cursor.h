#pragma once
// Showing a tool's cursor over the canvas: a system kind sets the toolkit's pointer, any
// other kind hides it and is kept for the overlays to paint.
#include "canvas/cursor_kind.h"
#include "platform/window_cursors.h"

namespace orvane {

class App;

void show_tool_cursor(App& app, const CursorKind& kind);

// The window's pointer for a named system shape (the crosshair, the busy pointers, the
// I-beam, the resize arrows, move, no-entry, the hands, the shortcut arrow); None for the
// plain arrow, for no pointer and for shapes the window has no picture of (help, the
// context-menu arrow, copy, the zoom lenses), where the toolkit's pointer shows.
platform::WindowCursor window_cursor_for(SystemCursor shape);

// The window shows the pointer the frame's state names (the crosshair of the operation
// dialogs over the canvas, of Select and Mask and of the warp and transform handles, the
// busy pointer while work runs, the rotate handle's shortcut arrow, a tool's I-beam or
// resize arrows); called once a frame, after the phases that set it.
void show_state_cursor_in_window(const App& app);

}  // namespace orvane
