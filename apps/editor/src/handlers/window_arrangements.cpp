/*
 * Turns Window menu ids into changes of the workspace layout and of the open document views. One
 * table pairs arrangement ids with layouts, and running a command, testing its check mark and
 * registering it all read that table. A command is looked up there first, then among the single
 * ids, then by the workspace prefix. Matching windows depends on an order: area sizes, then
 * pending fits, then the active window's centre, then the other windows.
 */
#include "handlers/window_arrangements.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/app.h"
#include "canvas/document_windows.h"
#include "handlers/command_registry.h"
#include "handlers/document_pane_layout.h"

namespace orvane {

namespace {

// A count of 0 marks an arrangement that is told apart by its enum value alone; two_up and
// three_up share one value and differ only in this number.
struct ArrangeRow {
    std::string_view id;
    Arrangement arrangement;
    uint64_t count;
};

constexpr std::array<ArrangeRow, 11> kArrangements = {{{"window.arrange.consolidate", Arrangement::Tabs, 0},
                                                       {"window.arrange.tile_all", Arrangement::Vertical, 0},
                                                       {"window.arrange.tile_all_h", Arrangement::Horizontal, 0},
                                                       {"window.arrange.tile", Arrangement::Grid, 0},
                                                       {"window.arrange.two_up_h", Arrangement::UpH, 2},
                                                       {"window.arrange.three_up_h", Arrangement::UpH, 3},
                                                       {"window.arrange.two_up_v", Arrangement::UpV, 2},
                                                       {"window.arrange.three_up_v", Arrangement::UpV, 3},
                                                       {"window.arrange.three_up_stacked", Arrangement::ThreeStacked, 0},
                                                       {"window.arrange.four_up", Arrangement::Four, 0},
                                                       {"window.arrange.six_up", Arrangement::Six, 0}}};

constexpr std::string_view kWorkspacePrefix = "window.workspace.";

// Floating state is kept by view id, not by position in the document list.
bool is_floating(const App& app, uint64_t view) {
    const auto& f = app.layout.floating_views;
    return std::find(f.begin(), f.end(), view) != f.end();
}

// The point of the document shown at the middle of the window's area (w, h): the area's
// centre turned back by the view's rotation and flip about the document's centre.
ViewPoint centre_point(const DocView& v, float w, float h) {
    // z is points per document pixel: a zoom of 2 on a display with 2 pixels per point gives 1.
    // Pan is in points too, so (dx, dy) is the document's centre within the window's area.
    const float z = v.zoom / v.pixels_per_point;
    const float dx = v.pan.x + float(v.doc_width()) * z * 0.5f, dy = v.pan.y + float(v.doc_height()) * z * 0.5f;
    float cx = w * 0.5f, cy = h * 0.5f;
    if (v.view_angle != 0.f) {
        // The angle is negated to turn the screen centre back into the unrotated view, and
        // converted from degrees to radians.
        const float a = -v.view_angle * 0.017453292f;
        const float ox = cx - dx, oy = cy - dy;
        cx = dx + std::cos(a) * ox - std::sin(a) * oy;
        cy = dy + std::sin(a) * ox + std::cos(a) * oy;
    }
    // Mirroring about dx is its own inverse, so the same formula undoes the flip: with dx at 120,
    // a cx of 100 becomes 140.
    if (v.flip) cx = 2.f * dx - cx;
    return {cx, cy};
}

// A window waiting for its fit is fitted into its area first (at most 1:1, centred).
void fit_if_pending(DocView& v, float w, float h) {
    // An area 10 points wide or less leaves needs_fit set, so the fit stays pending for a later
    // call with a usable area.
    if (!v.needs_fit || w <= 10.f) return;
    const float ppp = v.pixels_per_point;
    const float W = float(v.doc_width()), H = float(v.doc_height());
    // The zoom stays 1 when a size is zero, which also avoids dividing by it. Otherwise the
    // tighter side decides: a 2000 x 1000 document in a 1000 x 800 area at 1 pixel per point gives
    // min(0.48, 0.768), so 0.48.
    float zoom = 1.f;
    if (w * ppp > 0.f && h * ppp > 0.f && W > 0.f && H > 0.f)
        zoom = std::max(std::clamp(std::min(w * ppp * 0.96f / W, h * ppp * 0.96f / H), 0.01f, 1.f), 0.002f);
    v.zoom = zoom;
    const float z = zoom / ppp;
    // Rounding is done in physical pixels and then divided back into points, so the document's
    // corner lands on a whole pixel. In the 1000 x 800 example the pan is (20, 160).
    v.pan = {std::round((w - z * W) * 0.5f * ppp) / ppp, std::round((h - z * H) * 0.5f * ppp) / ppp};
    v.needs_fit = false;
}

}  // namespace

// Only ids from the table give a value. Float, match and workspace ids give nullopt, which callers
// use to move on to their other cases.
std::optional<std::pair<Arrangement, uint64_t>> parse_arrange_command(std::string_view id) {
    for (const ArrangeRow& row : kArrangements)
        if (row.id == id) return std::pair{row.arrangement, row.count};
    return std::nullopt;
}

void float_document_window(App& app, size_t index, uint64_t step) {
    if (index >= app.docs.documents.size()) return;
    DocView& v = app.docs.documents[index];
    // A window that already floats is not listed twice and keeps its zoom; it only gets a new
    // position and becomes active.
    if (!is_floating(app, v.view_id)) {
        app.layout.floating_views.push_back(v.view_id);
        v.needs_fit = true;
    }
    // Each step moves the window 30 points right and down. With the document area starting at
    // (100, 50), step 2 places it at (240, 140); without a recorded area it goes to (140, 150).
    const float offset = 30.f * float(step);
    const auto& area = app.layout.document_area;
    app.layout.floating_positions[v.view_id] = area ? std::array<float, 2>{(*area)[0] + 80.f + offset, (*area)[1] + 30.f + offset}
                                                    : std::array<float, 2>{80.f + offset, 90.f + offset};
    // Each call makes its window active, so floating all windows in a loop leaves the last
    // document active.
    app.docs.active_document = index;
    take_document_into_view(app.docs.documents, index);
}

std::vector<std::array<float, 2>> document_viewport_sizes(App& app) {
    const WorkspaceLayout& l = app.layout;
    std::vector<PaneEntry> panes;
    // Without a recorded document area there are no panes, so windows that do not float fall
    // through to the canvas size.
    if (l.document_area) {
        const auto [x0, y0, x1, y1] = *l.document_area;
        panes = layout_document_panes(app, PaneRect{x0, y0, x1, y1});
    }
    const auto& canvas = app.canvas.canvas_rect;
    const std::array<float, 2> last_canvas =
        canvas ? std::array<float, 2>{(*canvas)[2] - (*canvas)[0], (*canvas)[3] - (*canvas)[1]} : l.canvas_size;
    std::vector<std::array<float, 2>> sizes;
    // Each pass pushes exactly one size, keeping the result's indices equal to the document
    // indices; match_document_windows looks sizes up that way.
    for (size_t i = 0; i < app.docs.documents.size(); ++i) {
        // A floating rect is looked for before the panes, so it wins if a view has both.
        if (const auto r = l.floating_window_rects.find(app.docs.documents[i].view_id); r != l.floating_window_rects.end()) {
            sizes.push_back({r->second[2] - r->second[0], r->second[3] - r->second[1]});
            continue;
        }
        const auto pane = std::find_if(panes.begin(), panes.end(), [&](const PaneEntry& p) { return p.view_index == i; });
        if (pane == panes.end()) {
            sizes.push_back(last_canvas);
            continue;
        }
        const PaneRect body = pane_body_rect(pane->rect);
        sizes.push_back({body.x1 - body.x0, body.y1 - body.y0});
    }
    return sizes;
}

void match_document_windows(App& app, bool zoom, bool location, bool rotation) {
    if (!app.active_view()) return;
    // Each window is matched in its own area: its floating window, its pane, or the canvas.
    const std::vector<std::array<float, 2>> sizes = document_viewport_sizes(app);
    // The index comes from pointer subtraction, so v must be an element of the documents vector
    // itself, not a copy, and the vector must not grow or shrink while sizes is in use.
    const auto area_of = [&](const DocView& v) { return sizes[size_t(&v - app.docs.documents.data())]; };
    // Pending fits are settled for every window first. The centre is computed from zoom and pan,
    // and a fit carried out later would overwrite the matched values.
    for (DocView& v : app.docs.documents) {
        const auto [w, h] = area_of(v);
        fit_if_pending(v, w, h);
    }
    DocView* active = app.active_view();
    const auto [wa, ha] = area_of(*active);
    const ViewPoint c = centre_point(*active, wa, ha);
    const float za = active->zoom / active->pixels_per_point;
    // The centre is held as a fraction of the document, so windows on documents of different sizes
    // can be matched: x = 250 in a 1000 pixel wide document is 0.25, which becomes 1000 in one
    // 4000 wide. The lower bound of 1 prevents division by zero.
    const float rx = (c.x - active->pan.x) / za / float(std::max<uint32_t>(active->doc_width(), 1));
    const float ry = (c.y - active->pan.y) / za / float(std::max<uint32_t>(active->doc_height(), 1));
    for (DocView& v : app.docs.documents) {
        if (&v == active) continue;
        // Rotation alone leaves zoom and pan as they are.
        if (!zoom && !location) {
            if (rotation) v.view_angle = active->view_angle;
            continue;
        }
        const auto [w, h] = area_of(v);
        ViewPoint target;
        if (location) {
            target = {float(v.doc_width()) * rx, float(v.doc_height()) * ry};
        } else {
            // The window's own centre point is read before its zoom and angle are replaced below;
            // afterwards it would describe a different place in the document.
            const ViewPoint ci = centre_point(v, w, h);
            const float zi = v.zoom / v.pixels_per_point;
            target = {(ci.x - v.pan.x) / zi, (ci.y - v.pan.y) / zi};
        }
        if (zoom) v.zoom = active->zoom;
        if (rotation) v.view_angle = active->view_angle;
        const float zi = v.zoom / v.pixels_per_point;
        v.pan = {w * 0.5f - zi * target.x, h * 0.5f - zi * target.y};
        v.mark_changed();
    }
}

// The name is taken by value because it may be rewritten and is then moved into the layout. A
// flyout left open by the previous workspace is closed first, so only the branches that set one
// show it.
void apply_builtin_workspace(App& app, std::string name) {
    WorkspaceLayout& l = app.layout;
    l.toolbox_shown = l.options_bar_shown = true;
    l.flyout.reset();
    // This branch and the photography one set only the tabs they name; the other tab choices carry
    // over from before.
    if (name == "painting") {
        l.groups_shown[kColorGroup] = true;
        l.color_tab = 1;  // swatches
        l.groups_shown[kPropertiesGroup] = false;
        l.groups_shown[kLayersGroup] = true;
    } else if (name == "photography") {
        l.groups_shown[kColorGroup] = false;
        l.groups_shown[kPropertiesGroup] = true;
        l.props_tab = 1;  // adjustments
        l.groups_shown[kLayersGroup] = true;
        l.flyout = uint8_t(PanelId::History);
    } else {
        l.groups_shown = {true, true, true};
        l.color_tab = l.props_tab = l.layers_tab = 0;
        if (name == "graphic_web") l.flyout = uint8_t(PanelId::Character);
    }
    // Stored under the name essentials, so that workspace's menu item gets the check mark after a
    // reset.
    if (name == "reset") name = "essentials";
    l.workspace = std::move(name);
}

void run_arrange_command(App& app, const std::string& id) {
    if (const auto parsed = parse_arrange_command(id)) {
        app.layout.arrangement = parsed->first;
        app.layout.arrangement_count = parsed->second;
        // The view-to-pane choices of the previous arrangement are dropped with it.
        app.layout.pane_views.clear();
        // Only the tabs arrangement docks floating windows again. This comes before the loop
        // below, so the windows just docked are fitted as well, while in other arrangements
        // floating windows keep their zoom.
        if (parsed->first == Arrangement::Tabs) app.layout.floating_views.clear();
        for (DocView& v : app.docs.documents)
            if (!is_floating(app, v.view_id)) v.needs_fit = true;
    } else if (id == "window.arrange.float") {
        if (!app.docs.documents.empty()) float_document_window(app, app.docs.active_document, 0);
    } else if (id == "window.arrange.float_all" || id == "window.arrange.cascade") {
        const bool cascade = id == "window.arrange.cascade";
        // Cascade passes the document index as the step, giving offsets of 0, 30, 60 and so on;
        // float_all passes 0, so all the windows get the same position.
        for (size_t i = 0; i < app.docs.documents.size(); ++i) float_document_window(app, i, cascade ? i : 0);
    } else if (id == "window.arrange.match_zoom") {
        match_document_windows(app, true, false, false);
    } else if (id == "window.arrange.match_location") {
        match_document_windows(app, false, true, false);
    } else if (id == "window.arrange.match_rotation") {
        match_document_windows(app, false, false, true);
    } else if (id == "window.arrange.match_all") {
        match_document_windows(app, true, true, true);
    } else if (id == "window.arrange.new_window") {
        if (const DocView* active = app.active_view()) {
            // The copy is made before add_document is entered, and active is not used after that
            // call, which adds to the list it may point into.
            app.add_document(open_view_copy(*active));
            sync_document_windows(app);
        }
    } else if (id == "window.arrange.bring_all_front") {
        app.layout.bring_floating_to_front = true;
    } else if (id == "window.workspace.shortcuts") {
        // This id also begins with the workspace prefix, so it has to be tested before the prefix
        // branch, or it would be applied as a workspace called shortcuts.
        app.input.pending_commands.push_back("edit.keyboard_shortcuts");
    } else if (id.starts_with(kWorkspacePrefix)) {
        apply_builtin_workspace(app, id.substr(kWorkspacePrefix.size()));
    }
}

void sync_document_windows(App& app) {
    std::vector<DocView>& views = app.docs.documents;
    if (views.empty()) return;
    // The index is clamped to the last window: an active index of 3 with two windows left becomes
    // 1. The early return above keeps size() - 1 from wrapping round on an empty list.
    take_document_into_view(views, std::min(app.docs.active_document, views.size() - 1));
    copy_holder_names_and_sizes(views);
}

int is_window_command_checked(const App& app, std::string_view id) {
    if (const auto parsed = parse_arrange_command(id)) {
        // The count matters only for UpH and UpV: with UpH and 3 current, three_up_h is checked
        // and two_up_h is not.
        const bool counted = parsed->first == Arrangement::UpH || parsed->first == Arrangement::UpV;
        return app.layout.arrangement == parsed->first && (!counted || app.layout.arrangement_count == parsed->second)
                   ? 1
                   : 0;
    }
    // reset and shortcuts are not in this list, so they return 2 like the float and match
    // commands.
    for (std::string_view name : {"essentials", "photography", "graphic_web", "painting"})
        if (id.starts_with(kWorkspacePrefix) && id.substr(kWorkspacePrefix.size()) == name)
            return app.layout.workspace == name ? 1 : 0;
    return 2;
}

void add_arrange_commands(CommandTable& table) {
    CommandEntry e;
    // One handler serves every id and receives the id it was run with. An arrangement added to the
    // table works without further code, while an id added to the list below needs its own branch
    // in run_arrange_command unless it is a workspace.
    e.run = [](App& app, platform::ShellHost*, const std::string& id) { run_arrange_command(app, id); };
    e.recorded = false;
    for (const ArrangeRow& row : kArrangements) table.add(std::string(row.id), e);
    for (const char* id : {"window.arrange.new_window", "window.arrange.float", "window.arrange.float_all", "window.arrange.cascade",
                           "window.arrange.match_zoom", "window.arrange.match_location",
                           "window.arrange.match_rotation", "window.arrange.match_all",
                           "window.arrange.bring_all_front", "window.workspace.essentials",
                           "window.workspace.photography", "window.workspace.painting",
                           "window.workspace.graphic_web", "window.workspace.reset", "window.workspace.shortcuts"})
        table.add(id, e);
}

}  // namespace orvane
