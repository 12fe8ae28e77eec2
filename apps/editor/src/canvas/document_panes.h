#pragma once
// The panes of an arranged window layout: the layout names each pane's view by its index
// in the application's list; the frame keeps them by view id, which survives views
// opening and closing between frames.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "canvas/doc_view.h"

namespace orvane {

struct PaneRect {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // points
};

struct PaneEntry {
    size_t view_index = 0;
    PaneRect rect;
};

struct ResolvedPane {
    uint64_t view_id = 0;
    PaneRect rect;
};

// The rectangle a pane's body takes: its own, at least 160 × 100 points from its top-left
// corner, so that a crowded arrangement overflows rather than squeezing a canvas.
PaneRect pane_body_rect(const PaneRect& pane);

// The entries in order, each index replaced by that view's id; every index must name one
// of `views` (an entry that names none is left out rather than read past the list).
std::vector<ResolvedPane> resolve_pane_documents(std::span<const DocView> views, std::span<const PaneEntry> panes);

}  // namespace orvane
