/*
 * Works out how large each pane's body is and which view id it shows, reading the views without
 * changing them.
 */
#include "canvas/document_panes.h"

#include <algorithm>

namespace orvane {

PaneRect pane_body_rect(const PaneRect& pane) {
    constexpr float kMinWidth = 160.f, kMinHeight = 100.f;
    // A pane from 50 to 170 is 120 wide and so ends at 210.
    return {pane.x0, pane.y0, pane.x0 + std::max(pane.x1 - pane.x0, kMinWidth), pane.y0 + std::max(pane.y1 - pane.y0, kMinHeight)};
}

std::vector<ResolvedPane> resolve_pane_documents(std::span<const DocView> views, std::span<const PaneEntry> panes) {
    std::vector<ResolvedPane> out;
    out.reserve(panes.size());
    for (const PaneEntry& p : panes)
        if (p.view_index < views.size()) out.push_back({views[p.view_index].view_id, p.rect});
    return out;
}

}  // namespace orvane
