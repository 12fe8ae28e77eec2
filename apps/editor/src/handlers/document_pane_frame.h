#pragma once
// A document window drawn in a pane of an arranged layout while another window is the
// active one: its picture with the grid, guides, slices and layer edges (no tool input),
// a thin border, and a press on it makes it the active window.
#include <cstddef>

#include "canvas/document_panes.h"

namespace orvane {
class App;
}

namespace orvane::ui {

// Draws window `index` into `pane` (screen points) of the current toolkit window. True
// when a pointer button went down on the pane this frame: the caller makes it active
// once every pane is drawn.
bool draw_document_pane(App& app, size_t index, const PaneRect& pane);

}  // namespace orvane::ui
