/*
 * Works out the rectangles of an arrangement and assigns document windows to them. The cells are
 * first made in units of the area, then filled from the layout's list of view ids and scaled to
 * the real area. That list lives from frame to frame and holds ids rather than indexes, because
 * indexes shift when a document closes; each frame it is pruned, topped up and sorted before the
 * ids are turned back into indexes.
 */
#include "handlers/document_pane_layout.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace orvane {

namespace {

// The first `shown` cells of a grid of columns × rows, row by row.
std::vector<PaneRect> grid_cells(size_t columns, size_t rows, size_t shown) {
    std::vector<PaneRect> out;
    const float w = 1.f / float(columns), h = 1.f / float(rows);
    // Stops at the wanted number: 2 columns, 2 rows and 3 shown give top left, top right and
    // bottom left.
    for (size_t j = 0; j < rows; ++j)
        for (size_t i = 0; i < columns && out.size() < shown; ++i)
            out.push_back({float(i) * w, float(j) * h, float(i) * w + w, float(j) * h + h});
    return out;
}

bool contains(const std::vector<uint64_t>& ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<PaneRect> arrangement_pane_rects(Arrangement arrangement, uint64_t count, size_t n) {
    // At least one, since the grids divide by their columns and rows.
    n = std::max<size_t>(n, 1);
    // The panes for the two "up to" layouts, from 1 to n: a count of 4 with 3 windows gives 3, a
    // count of 0 gives 1.
    const size_t k = std::max<size_t>(size_t(std::min<uint64_t>(count, n)), 1);
    switch (arrangement) {
        case Arrangement::Tabs: return {{0.f, 0.f, 1.f, 1.f}};
        case Arrangement::Vertical: return grid_cells(n, 1, n);
        case Arrangement::Horizontal: return grid_cells(1, n, n);
        case Arrangement::Grid: {
            // The nearest square that holds them all: 5 windows take 3 columns and (5 + 2) / 3 = 2
            // rows, and the last cell stays empty.
            const size_t columns = size_t(std::ceil(std::sqrt(double(n))));
            return grid_cells(columns, (n + columns - 1) / columns, n);
        }
        case Arrangement::UpH: return grid_cells(1, k, k);
        case Arrangement::UpV: return grid_cells(k, 1, k);
        case Arrangement::ThreeStacked: {
            // The left half at full height, then the right half split in two; with fewer windows
            // the last cells are dropped and the others keep their size.
            std::vector<PaneRect> out = {{0.f, 0.f, 0.5f, 1.f}, {0.5f, 0.f, 1.f, 0.5f}, {0.5f, 0.5f, 1.f, 1.f}};
            out.resize(std::min<size_t>(n, 3));
            return out;
        }
        case Arrangement::Four: return grid_cells(2, 2, std::min<size_t>(n, 4));
        case Arrangement::Six: return grid_cells(3, 2, std::min<size_t>(n, 6));
    }
    // Reached only by a value that is none of the enumerators; it gets the whole area.
    return {{0.f, 0.f, 1.f, 1.f}};
}

std::vector<PaneEntry> layout_document_panes(App& app, PaneRect area) {
    std::vector<DocView>& views = app.docs.documents;
    WorkspaceLayout& l = app.layout;
    // Forgets floating windows that have been closed.
    std::erase_if(l.floating_views, [&](uint64_t id) { return !app.index_of_view(id); });
    std::vector<size_t> arranged;  // indices in tab order
    for (size_t i = 0; i < views.size(); ++i)
        if (!contains(l.floating_views, views[i].view_id)) arranged.push_back(i);
    if (arranged.empty()) return {};
    const bool active_arranged =
        std::find(arranged.begin(), arranged.end(), app.docs.active_document) != arranged.end();
    // The active window may be a floating one; then the first window in the tabs stands in for it.
    const size_t front = active_arranged ? app.docs.active_document : arranged.front();
    // Returns before the pane list is touched, so going to Tabs and back finds the same windows in
    // their panes.
    if (l.arrangement == Arrangement::Tabs || arranged.size() == 1) return {{front, area}};

    const std::vector<PaneRect> units = arrangement_pane_rects(l.arrangement, l.arrangement_count, arranged.size());
    std::vector<uint64_t> arranged_ids;
    for (size_t i : arranged) arranged_ids.push_back(views[i].view_id);
    // Drops windows closed or set floating since the last frame, which frees their places for the
    // loop below.
    std::erase_if(l.pane_views, [&](uint64_t id) { return !contains(arranged_ids, id); });
    for (uint64_t id : arranged_ids) {
        if (l.pane_views.size() >= units.size()) break;
        if (!contains(l.pane_views, id)) l.pane_views.push_back(id);
    }
    // Dereferences without a test, so both ids must belong to open windows; the pruning above sees
    // to that.
    const auto tab_order = [&](uint64_t a, uint64_t b) { return *app.index_of_view(a) < *app.index_of_view(b); };
    if (!contains(l.pane_views, views[front].view_id)) {
        // Sorted first so that the window removed is the last in tab order: with tabs 0 and 1 in
        // the panes and tab 3 made active, tab 1 leaves and the panes hold 0 and 3.
        std::sort(l.pane_views.begin(), l.pane_views.end(), tab_order);
        if (!l.pane_views.empty()) l.pane_views.pop_back();
        l.pane_views.push_back(views[front].view_id);
        // Its zoom was chosen for another size, so it is fitted when next drawn.
        views[front].needs_fit = true;
    }
    // Sorted again because the loop and the replacement both append at the end.
    std::sort(l.pane_views.begin(), l.pane_views.end(), tab_order);

    std::vector<PaneEntry> panes;
    const float w = area.x1 - area.x0, h = area.y1 - area.y0;
    for (size_t i = 0; i < std::min(units.size(), l.pane_views.size()); ++i) {
        const PaneRect& u = units[i];
        // An area from x = 100 to 900 puts a unit edge of 0.5 at 500.
        panes.push_back({*app.index_of_view(l.pane_views[i]),
                         {area.x0 + u.x0 * w, area.y0 + u.y0 * h, area.x0 + u.x1 * w, area.y0 + u.y1 * h}});
    }
    return panes;
}

}  // namespace orvane
