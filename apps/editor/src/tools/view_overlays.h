#pragma once
// What the canvas draws over a view's picture besides the tools' own marks: the pixel
// grid and the document grid, the guides (with the one being dragged and the smart-guide
// lines of a snapping move), the slices the guides cut, with their numbers, and the edges
// of the layers a move acts on. The active canvas and the passive panes both draw them.
#include "app/app.h"
#include "canvas/canvas_response.h"

struct ImDrawList;

namespace orvane {

// Whether a view is the one the tools work on: only it shows the guide being dragged and
// the smart-guide lines of a move.
enum class OverlayView { Active, Passive };

// The pixel grid (from zoom 8 up) and the 16- and 64-pixel grid, over the visible part
// of the document; nothing without a document.
void draw_grid(const App& app, const DocView& view, ImDrawList& painter, const CanvasRect& canvas);

// Guides, the dragged guide, smart-guide lines, slices and layer edges, each behind its
// View switch (the dragged guide shows even with guides hidden).
void draw_view_overlays(const App& app, const DocView& view, ImDrawList& painter, const CanvasRect& canvas,
                        OverlayView which);

}  // namespace orvane
