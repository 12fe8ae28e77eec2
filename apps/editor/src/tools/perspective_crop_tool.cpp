/*
 * Turns pointer input into a four-cornered crop outline in document coordinates and hands it to
 * the core crop. Each frame the input handler checks for a committing double-click, then for a
 * press, then moves the drag under way. The press stores the grabbed handle, the start point and a
 * snapshot of the outline; that snapshot both marks the drag as running and serves as its base
 * until release.
 */
#include "tools/perspective_crop_tool.h"

#include <algorithm>
#include <cmath>

#include "canvas/view_geometry.h"
#include "image/perspective_crop.h"
#include "pixels/mesh_warp.h"
#include "tools/crop_tool.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"

namespace orvane {

// Toggles at each edge that a ray from `p` towards greater x crosses. A horizontal edge fails the
// first test, so the division never meets a zero height.
bool quad_contains(const std::array<ViewPoint, 4>& q, ViewPoint p) {
    bool inside = false;
    for (size_t i = 0, j = 3; i < 4; j = i++) {
        const ViewPoint a = q[i], b = q[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Corners are tried before the inside, so a press just within a corner takes the corner. The
// distance is scaled to screen points: at ratio 2, a corner 4 document pixels away measures 8 and
// is grabbed, one 5 away measures 10 and is not.
int32_t perspective_crop_handle_at(const PerspectiveCropState& s, ViewPoint p, float zoom_ratio) {
    if (!s.has_quad) return -1;
    for (int32_t i = 0; i < 4; ++i) {
        const ViewPoint c = s.corners[size_t(i)];
        if (std::hypot(c.x - p.x, c.y - p.y) * zoom_ratio <= 9.f) return i;
    }
    return quad_contains(s.corners, p) ? -2 : -1;
}

void step_perspective_crop_drag(PerspectiveCropState& s, ViewPoint l) {
    if (!s.drag_snapshot) return;
    const ViewPoint st = s.drag_start;
    if (s.drag_handle == -1) {
        const ViewPoint lo{std::min(st.x, l.x), std::min(st.y, l.y)}, hi{std::max(st.x, l.x), std::max(st.y, l.y)};
        if (hi.x - lo.x >= 2.f && hi.y - lo.y >= 2.f) {
            // Whole-pixel corners, clockwise on screen from the top left: a drag from (10.4, 20.6)
            // to (50.5, 8) spans x 10 to 51 and y 8 to 21.
            const float x0 = std::round(lo.x), y0 = std::round(lo.y), x1 = std::round(hi.x), y1 = std::round(hi.y);
            s.corners = {ViewPoint{x0, y0}, ViewPoint{x1, y0}, ViewPoint{x1, y1}, ViewPoint{x0, y1}};
            s.has_quad = true;
        } else {
            // A click or a tiny drag leaves the earlier quadrilateral as it was.
            s.has_quad = s.drag_snapshot->has_quad;
            // Restoring is needed because an earlier frame of the same drag may already have
            // replaced the corners with a larger box.
            s.corners = s.drag_snapshot->corners;
        }
    } else if (s.drag_handle == -2) {
        if (!s.drag_snapshot->has_quad) return;
        // Offsets apply to the snapshot, not to the current corners, or each frame would add the
        // whole movement again.
        for (size_t i = 0; i < 4; ++i)
            s.corners[i] = {s.drag_snapshot->corners[i].x + (l.x - st.x), s.drag_snapshot->corners[i].y + (l.y - st.y)};
    } else if (s.has_quad && s.drag_handle >= 0 && s.drag_handle < 4) {
        s.corners[size_t(s.drag_handle)] = l;
    }
}

void commit_perspective_crop(App& app) {
    PerspectiveCropState& s = app.perspective_crop;
    const bool had = s.has_quad;
    const std::array<ViewPoint, 4> corners = s.corners;
    // The corners are copied out first because the state is dropped before any check, so a missing
    // session or a failed crop drops it too.
    s.drop();
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!had || !session) return;
    QuadPoints quad;
    for (size_t i = 0; i < 4; ++i) quad[i] = MeshPoint{corners[i].x, corners[i].y};
    if (const Status done = perspective_crop(*session, quad); !done.ok()) {
        app.queue_message(done.error().user_message());
        return;
    }
    view->mark_changed();
    view->fit_on_screen(app.layout.canvas_size[0], app.layout.canvas_size[1]);
}

void perspective_crop_input(App& app, ViewPoint origin, const CanvasResponse& r) {
    if (r.hovered) show_tool_cursor(app, tool_cursor_kind("perspective_crop", false));
    DocView* view = app.active_view();
    if (!view || !view->session) return;
    PerspectiveCropState& s = app.perspective_crop;
    if (r.double_clicked && r.interact_pos && s.has_quad &&
        quad_contains(s.corners, view_screen_point_to_document(*view, origin, *r.interact_pos)))
        return commit_perspective_crop(app);
    if (r.primary_pressed && r.press_origin) {
        const ViewPoint start = view_screen_point_to_document(*view, origin, *r.press_origin);
        s.drag_handle = perspective_crop_handle_at(s, start, crop_zoom_ratio(*view));
        s.drag_start = start;
        s.drag_snapshot = PerspectiveCropState::Snapshot{s.has_quad, s.corners};
    }
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.latest_pointer;
    // Runs before the release clears the snapshot, so the release position still counts.
    if (s.drag_snapshot && screen) step_perspective_crop_drag(s, view_screen_point_to_document(*view, origin, *screen));
    if (r.primary_released) s.drag_snapshot.reset();
}

}  // namespace orvane
