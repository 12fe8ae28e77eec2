#pragma once
// The document windows that float above the central area, each its own movable toolkit
// window: the active one holds the full canvas (tools and overlays), the others a passive
// picture like a pane's, and a press on one makes it the active window.
#include <functional>

#include "canvas/doc_view.h"

struct ImVec2;

namespace orvane {
class App;
}

namespace orvane::ui {

// True when the active window is one of the floating ones.
bool active_window_floats(const App& app);

// Draws every floating window once; `draw_active_canvas` draws the active window's canvas
// into the area at the given origin and size, sensing presses only when the last flag is
// set (it is clear while the pointer is on the window's border, which resizes it).
void draw_floating_document_windows(App& app,
                                    const std::function<void(DocView&, ImVec2, ImVec2, bool)>& draw_active_canvas);

}  // namespace orvane::ui
