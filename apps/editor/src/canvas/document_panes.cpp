#include "canvas/document_panes.h"

namespace orvane {

std::vector<ResolvedPane> resolve_pane_documents(std::span<const DocView> views, std::span<const PaneEntry> panes) {
    std::vector<ResolvedPane> out;
    out.reserve(panes.size());
    for (const PaneEntry& p : panes)
        if (p.view_index < views.size()) out.push_back({views[p.view_index].view_id, p.rect});
    return out;
}

}  // namespace orvane
