#pragma once
// Where the document windows go in the central area under the current arrangement: the
// unit rectangles of each layout, and which windows fill them this frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/workspace_layout.h"
#include "canvas/document_panes.h"

namespace orvane {

class App;

// The panes of `arrangement` for n windows (n taken as at least 1), in units of the
// central area (0 … 1 each way), row by row from the top left: min(n, cells) of them.
std::vector<PaneRect> arrangement_pane_rects(Arrangement arrangement, uint64_t count, size_t n);

// The panes to draw this frame in `area`: the windows not floating, the active one (or
// the first) always among them. With Tabs or one window, one pane over the whole area.
// Keeps `pane_views` (the windows in the panes, in tab order) across frames, so that a
// window made active that had no pane takes the last pane and keeps it.
std::vector<PaneEntry> layout_document_panes(App& app, PaneRect area);

}  // namespace orvane
