/*
 * Lets a box over the active view's layers be dragged by its corners, edges, inside or
 * surroundings, and warps the layers onto it. Pointer input picks a handle, works out a new quad
 * from the one the drag began with, and shows it, either within the frame or, for a large box in a
 * window, through a job beside the frames. The session in app.free_transform tells apart the box
 * wanted (quad), the box the layers show (shown_quad), the box a job is making (job_quad) and the
 * box it began with (initial_quad). A failure while showing clears that session, so code that has
 * shown a box must test it again before use.
 */
#include "tools/free_transform_session.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/selection_work.h"
#include "canvas/document_windows.h"
#include "canvas/drag_picture_job.h"
#include "canvas/layer_step_job.h"
#include "canvas/view_geometry.h"
#include "image/live_transform.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"
#include "tools/warp_session.h"

namespace orvane {

namespace {

ViewPoint add(ViewPoint a, ViewPoint b) { return {a.x + b.x, a.y + b.y}; }
ViewPoint sub(ViewPoint a, ViewPoint b) { return {a.x - b.x, a.y - b.y}; }
ViewPoint scaled(ViewPoint a, float s) { return {a.x * s, a.y * s}; }
float dot(ViewPoint a, ViewPoint b) { return a.x * b.x + a.y * b.y; }
float length(ViewPoint a) { return std::sqrt(dot(a, a)); }
ViewPoint midpoint(ViewPoint a, ViewPoint b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// The mean of the corners. In a rectangle this is where the diagonals cross; in a distorted quad
// it is only the pivot that Alt scaling and rotation use.
ViewPoint centre_of(const TransformQuad& q) {
    return {(q[0].x + q[1].x + q[2].x + q[3].x) / 4.f, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.f};
}

// The nearest point is held between the ends, so past an end the distance is to that corner. An
// edge of no length takes t = 0 and measures to `a` instead of dividing by zero.
float distance_to_segment(ViewPoint p, ViewPoint a, ViewPoint b) {
    const ViewPoint ab = sub(b, a);
    const float len2 = dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(dot(sub(p, a), ab) / len2, 0.f, 1.f) : 0.f;
    return length(sub(p, add(a, scaled(ab, t))));
}

// Even-odd crossing test over the four edges.
bool inside_quad(const TransformQuad& q, ViewPoint p) {
    bool in = false;
    // `j` trails `i` by one, so the first edge tested is the closing one from corner 3 to corner
    // 0.
    for (size_t i = 0, j = 3; i < 4; j = i++) {
        // The two corners must lie on different sides of the point's height. A level edge fails
        // this, which also keeps the division below from having a zero divisor.
        if ((q[i].y > p.y) != (q[j].y > p.y) &&
            p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
            in = !in;
    }
    return in;
}

// Every corner scaled about `anchor` along the box's own axes.
TransformQuad scale_about(const TransformQuad& start, ViewPoint anchor, float su, float sv) {
    // The axes are the sides from corner 0 to corner 1 and from corner 0 to corner 3, so a rotated
    // box scales along its own sides. With the anchor at corner 0 of a 100 × 50 box, su = 2 and sv
    // = 1 take corner 2 from (100, 50) to (200, 50). The floor on the length turns a collapsed
    // side into a zero axis rather than a division by zero.
    const ViewPoint e1 = sub(start[1], start[0]), e3 = sub(start[3], start[0]);
    const ViewPoint u = scaled(e1, 1.f / std::max(length(e1), 1e-6f));
    const ViewPoint v = scaled(e3, 1.f / std::max(length(e3), 1e-6f));
    TransformQuad out{};
    for (size_t i = 0; i < 4; ++i) {
        const ViewPoint d = sub(start[i], anchor);
        out[i] = add(anchor, add(scaled(u, su * dot(d, u)), scaled(v, sv * dot(d, v))));
    }
    return out;
}

TransformQuad moved(TransformQuad q, ViewPoint d) {
    for (ViewPoint& p : q) p = add(p, d);
    return q;
}

// `d` is the whole offset since the press and `start` the quad at that moment, so rounding does
// not build up over a long drag and changing a modifier midway applies to the entire drag.
TransformQuad drag_free(const TransformQuad& start, TransformHandle h, ViewPoint d, ModifierFlags mods) {
    const bool shift = mods & kModShift, alt = mods & kModAlt, ctrl = mods & kModCtrl;
    // The mask keeps any index within the four corners.
    const size_t i = h.index & 3u;
    switch (h.kind) {
        case TransformHandleKind::Corner: {
            // Ctrl comes before Alt and Shift: the corner moves alone and the other three stay.
            if (ctrl) {
                TransformQuad q = start;
                q[i] = add(q[i], d);
                return q;
            }
            // `i ^ 2` is the diagonally opposite corner (0↔2, 1↔3), which stays put; with Alt the
            // centre does.
            const ViewPoint anchor = alt ? centre_of(start) : start[i ^ 2u];
            const ViewPoint c = sub(start[i], anchor), n = add(c, d);
            if (!shift) {
                // Without Shift the proportions are kept: the moved corner is projected on the
                // line from the anchor through its old place. For c = (100, 50) and d = (10, 5), s
                // = 13750 / 12500 = 1.1. Dragging past the anchor gives a negative factor, which
                // mirrors the box.
                const float s = dot(c, n) / std::max(dot(c, c), 1e-6f);
                return scale_about(start, anchor, s, s);
            }
            const ViewPoint e1 = sub(start[1], start[0]), e3 = sub(start[3], start[0]);
            const ViewPoint u = scaled(e1, 1.f / std::max(length(e1), 1e-6f));
            const ViewPoint v = scaled(e3, 1.f / std::max(length(e3), 1e-6f));
            // With Shift each axis gets its own factor: c = (100, 50) and d = (20, 0) give su =
            // 1.2 and sv = 1. An axis on which the corner has practically no distance from the
            // anchor keeps 1, as the quotient would be meaningless.
            const float cu = dot(c, u), cv = dot(c, v);
            const float su = std::fabs(cu) > 0.001f ? dot(n, u) / cu : 1.f;
            const float sv = std::fabs(cv) > 0.001f ? dot(n, v) / cv : 1.f;
            return scale_about(start, anchor, su, sv);
        }
        case TransformHandleKind::Edge: {
            // Edge `i` runs from corner `i` to corner `i + 1`, so the opposite one runs from `i +
            // 2` to `i + 3`. For the top edge (0) the anchor is the middle of corners 2 and 3, the
            // bottom.
            const ViewPoint anchor = alt ? centre_of(start) : midpoint(start[(i + 2) & 3u], start[(i + 3) & 3u]);
            const ViewPoint m = sub(midpoint(start[i], start[(i + 1) & 3u]), anchor);
            // Only the part of the drag pointing from the anchor to the edge's middle counts. On a
            // box 50 high, pulling the top up by 25 gives m = (0, -50) and j = 3750 / 2500 = 1.5;
            // a sideways pull leaves j at 1.
            const float j = dot(add(m, d), m) / std::max(dot(m, m), 1e-6f);
            const float k = shift ? j : 1.f;
            // Edges 1 and 3 (right and left) change the first axis, 0 and 2 (top and bottom) the
            // second. Shift gives the other axis the same factor.
            return (i & 1u) ? scale_about(start, anchor, j, k) : scale_about(start, anchor, k, j);
        }
        case TransformHandleKind::Inside: return moved(start, d);
        case TransformHandleKind::Rotate: {
            const ViewPoint c = centre_of(start), r = sub(start[i], c);
            // The angle is that between the corner's old place and its place moved by the offset,
            // so the box does not jump when the drag begins away from the corner itself.
            double theta = std::atan2(double(r.y + d.y), double(r.x + d.x)) - std::atan2(double(r.y), double(r.x));
            // Shift snaps the turn to steps of 15 degrees: 50 degrees is 3.33 steps, rounded to 3,
            // giving 45. The snap is on the turn since the press, not on the box's absolute angle.
            if (shift) theta = std::round(theta / (std::numbers::pi / 12.0)) * (std::numbers::pi / 12.0);
            const double cs = std::cos(theta), sn = std::sin(theta);
            TransformQuad q{};
            for (size_t k = 0; k < 4; ++k) {
                const double x = double(start[k].x - c.x), y = double(start[k].y - c.y);
                q[k] = {float(double(c.x) + x * cs - y * sn), float(double(c.y) + x * sn + y * cs)};
            }
            return q;
        }
        case TransformHandleKind::None: break;
    }
    return start;
}

// Modifiers do not reach these modes, and a Rotate handle leaves the quad as it was.
TransformQuad drag_shaped(TransformMode mode, const TransformQuad& start, TransformHandle h, ViewPoint d) {
    const size_t i = h.index & 3u;
    TransformQuad q = start;
    switch (h.kind) {
        case TransformHandleKind::Corner:
            if (mode == TransformMode::Distort) {
                q[i] = add(q[i], d);
            } else if (mode == TransformMode::Skew) {
                // The corner follows only the axis with the larger offset, chosen anew from the
                // whole drag each time; a tie goes to the horizontal.
                if (std::fabs(d.x) >= std::fabs(d.y)) q[i].x += d.x;
                else q[i].y += d.y;
            } else if (std::fabs(d.x) >= std::fabs(d.y)) {
                // The partner takes the opposite offset, so the edge shrinks or grows about its
                // middle: corner 0 moved 10 to the right brings corner 1 10 to the left, and the
                // top becomes 20 shorter.
                q[i].x += d.x;
                q[i ^ 1u].x -= d.x;  // the horizontal partner: 0↔1, 2↔3
            } else {
                q[i].y += d.y;
                q[3u - i].y -= d.y;  // the vertical partner: 0↔3, 1↔2
            }
            return q;
        case TransformHandleKind::Edge: {
            const size_t j = (i + 1) & 3u;
            if (mode == TransformMode::Distort) {
                q[i] = add(q[i], d);
                q[j] = add(q[j], d);
                return q;
            }
            // Skew and perspective slide the edge along itself.
            const ViewPoint e = sub(start[j], start[i]);
            // At least 1, so an edge with both ends on one point does not divide by zero.
            const float len = std::max(length(e), 1.f);
            // The drag's part along the edge. One division by the length makes the projection, the
            // other makes `e` a unit vector: e = (100, 0) and d = (30, 40) slide the edge by (30,
            // 0).
            const ViewPoint along = scaled(e, (dot(d, e) / len) / len);
            q[i] = add(q[i], along);
            q[j] = add(q[j], along);
            return q;
        }
        case TransformHandleKind::Inside: return moved(start, d);
        case TransformHandleKind::Rotate:
        case TransformHandleKind::None: break;
    }
    return start;
}

QuadPoints core_quad(const TransformQuad& q) {
    return {MeshPoint{q[0].x, q[0].y}, MeshPoint{q[1].x, q[1].y}, MeshPoint{q[2].x, q[2].y}, MeshPoint{q[3].x, q[3].y}};
}

// Exact comparison; a NaN counts as a change.
bool same_quad(const TransformQuad& a, const TransformQuad& b) {
    for (size_t i = 0; i < 4; ++i)
        if (!(a[i].x == b[i].x) || !(a[i].y == b[i].y)) return false;
    return true;
}

// The resize arrows go by the handle's index alone, not by the angle the box has been turned to.
SystemCursor hover_cursor(TransformMode mode, TransformHandle h) {
    switch (h.kind) {
        case TransformHandleKind::Corner:
            if (mode != TransformMode::Free) return SystemCursor::Crosshair;
            return h.index % 2 == 0 ? SystemCursor::ResizeNwSe : SystemCursor::ResizeNeSw;
        case TransformHandleKind::Edge:
            if (mode != TransformMode::Free) return SystemCursor::Crosshair;
            return h.index % 2 == 0 ? SystemCursor::ResizeVertical : SystemCursor::ResizeHorizontal;
        case TransformHandleKind::Inside: return SystemCursor::Move;
        case TransformHandleKind::Rotate: return SystemCursor::Alias;
        case TransformHandleKind::None: break;
    }
    return SystemCursor::Default;
}

// While a handle of a box warped beside the frames is held, the box's pictures at the
// canvas's level stand in, one made beside the frames at a time (session tool state); the
// layers are warped once the handle is let go.
struct TransformPicture {
    std::shared_ptr<DragPictureFollow> follow;
};

// Null when the session has no picture; the callers then go on with the layers alone.
DragPictureFollow* transform_picture(EditSession& session) {
    std::optional<TransformPicture>& picture = session.tool_state<TransformPicture>();
    return picture ? picture->follow.get() : nullptr;
}

// The box's pictures taken off its view.
void end_transform_picture(App& app, const FreeTransformSession& s) {
    // The view is looked up without session_view, so clearing the picture does not move a document
    // between windows; a closed view leaves nothing to do.
    const std::optional<size_t> index = app.index_of_view(s.view_id);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    EditSession* session = edit_session_of(view);
    if (!session || !session->find_tool_state<TransformPicture>()) return;
    session->tool_state<TransformPicture>()->follow->end(view);
    session->tool_state<TransformPicture>().reset();
}

// A failure to show the box ends the transform with the pixels put back.
void end_on_failure(App& app, EditSession& session, const CoreError& error) {
    // The picture goes first because its view is found through the session that the next line
    // clears. Any reference to that session is dead once this returns.
    end_transform_picture(app, *app.free_transform);
    app.free_transform.reset();
    cancel_live_transform(session);
    app.queue_message(error.user_message());
}

// Shows the box the finished job made, whole, and lets go of what the layers showed before
// beside the frames (hundreds of megabytes on a large layer).
void show_finished_job(App& app, DocView& view, EditSession& session) {
    FreeTransformSession& s = *app.free_transform;
    // The job leaves the session before its result is taken, so the slot is free for the next box
    // whatever the outcome.
    const std::shared_ptr<LayerStepJob> job = std::exchange(s.job, nullptr);
    Result<MadeLayers> made = job->take();
    if (made.ok()) {
        // `shown_quad` moves only when the layers were really replaced; the box shown may already
        // be older than the one wanted.
        if (show_made_layers(session, std::move(*made))) {
            s.shown_quad = s.job_quad;
            view.mark_changed();
            // The layers show the box itself: its picture at the level gives way.
            if (DragPictureFollow* picture = transform_picture(session);
                picture && same_quad(s.shown_quad, s.quad) && s.drag.kind == TransformHandleKind::None)
                picture->end(view);
        }
        return;
    }
    end_on_failure(app, session, made.error());
}

// A large box: the newest box asked for is warped beside the frames once the one under way
// is shown.
void step_transform_beside_frames(App& app) {
    DocView* view = session_view(app, app.free_transform->view_id);
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session || !session->find_tool_state<TransformInProgress>()) return;
    FreeTransformSession& s = *app.free_transform;
    if (s.job && s.job->done()) show_finished_job(app, *view, *session);
    // Showing a failed job ends the transform and destroys what `s` refers to, so both are tested
    // before `s` is touched again.
    const TransformInProgress* running = session->find_tool_state<TransformInProgress>();
    if (!app.free_transform || !running) return;
    if (DragPictureFollow* picture = transform_picture(*session);
        picture && !picture->failed() && s.drag.kind != TransformHandleKind::None) {
        // The handle held: the box's picture at the canvas's level, the newest box next.
        if (picture->follow(*view, DragPlace{0, 0, core_quad(s.quad)})) app.want_frame_after(0.03);
        // A picture that failed just now falls through, and the layers are then warped even with
        // the handle held.
        if (!picture->failed()) return;
    }
    // A handle let go where the layers already show the box (dragged back to it): no warp
    // comes to replace the box's picture, the layers stand for it as they are.
    if (DragPictureFollow* picture = transform_picture(*session);
        picture && !s.job && same_quad(s.shown_quad, s.quad) && s.drag.kind == TransformHandleKind::None)
        picture->end(*view);
    // One job runs at a time and boxes in between are skipped: if the drag passes B and reaches C
    // while A is being made, C follows A. `job_quad` remembers the box asked for, as `quad` moves
    // on meanwhile.
    if (!s.job && !same_quad(s.shown_quad, s.quad)) {
        s.job_quad = s.quad;
        s.job = std::make_shared<LayerStepJob>(
            running->snapshots,
            [quad = core_quad(s.quad)](const LayerSnapshots& held) { return live_transform_layers(held, quad); },
            "orvane-transform");
    }
    // Frames keep coming while a job runs, so its result is picked up even when the pointer rests.
    if (s.job) app.want_frame_after(0.03);
}

// The layers shown on the current box: re-rendered in the frame, or for a large box made
// beside the frames; a failure ends the transform with the pixels put back.
void show_live_transform(App& app) {
    if (app.free_transform->apart) return step_transform_beside_frames(app);
    DocView* view = session_view(app, app.free_transform->view_id);
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    const Status shown = update_live_transform(*session, core_quad(app.free_transform->quad));
    view->mark_changed();
    // This may clear app.free_transform, so callers make showing their last use of the session.
    if (!shown.ok()) end_on_failure(app, *session, shown.error());
}

// Whether a box of these layers is warped beside the frames: in a window, beyond a click's
// share of a frame. Windowless runs warp in the step, as their scripts expect.
bool transform_goes_apart(const App& app, const EditSession& session, const Rect& box) {
    const TransformInProgress* running = session.find_tool_state<TransformInProgress>();
    if (app.run.settings_frozen || !running) return false;
    // Counted in 64 bits: a box of 50000 × 50000 is 2,500,000,000 pixels, more than an int32_t
    // holds. The number of layers then multiplies the work.
    const int64_t pixels = int64_t(std::max(box.width, 0)) * int64_t(std::max(box.height, 0));
    return !fits_frame_share(pixels, int64_t(running->snapshots.snapshots.size()), kFrameShareOfClick);
}

// Before a large transform ends: the job making the committed box is waited for and shown
// (never longer than warping it in the frame), one making another box let go; then the
// layers show the committed box, or get their snapshots back with what they showed let go
// beside the frames. Whether they show the committed box.
bool settle_transform_apart(App& app, FreeTransformSession& s, EditSession& session, bool commit) {
    if (s.job && commit && same_quad(s.job_quad, s.quad)) {
        s.job->wait();
        Result<MadeLayers> made = s.job->take();
        // If the job failed or its layers were not shown, `shown_quad` stays behind and the code
        // below falls back to the snapshots.
        if (made.ok() && show_made_layers(session, std::move(*made))) s.shown_quad = s.job_quad;
    }
    s.job.reset();
    if (commit && same_quad(s.shown_quad, s.quad)) return true;
    const TransformInProgress* running = session.find_tool_state<TransformInProgress>();
    // Layers still showing the initial box need nothing put back.
    if (running && !same_quad(s.shown_quad, s.initial_quad)) {
        show_made_layers(session, running->snapshots.snapshots);
        s.shown_quad = s.initial_quad;
    }
    return false;
}

}  // namespace

std::optional<TransformMode> transform_mode_for_command(std::string_view id) {
    if (id == "edit.free_transform" || id == "edit.transform.scale" || id == "edit.transform.rotate")
        return TransformMode::Free;
    if (id == "edit.transform.skew") return TransformMode::Skew;
    if (id == "edit.transform.distort") return TransformMode::Distort;
    if (id == "edit.transform.perspective" || id == "edit.perspective_warp") return TransformMode::Perspective;
    return std::nullopt;
}

const char* transform_mode_name(TransformMode mode) {
    switch (mode) {
        case TransformMode::Skew: return "Skew";
        case TransformMode::Distort: return "Distort";
        case TransformMode::Perspective: return "Perspective";
        case TransformMode::Free: break;
    }
    return "Free Transform";
}

// Corners run top left, top right, bottom right, bottom left. The handle arithmetic rests on this
// order: `i ^ 2` is the opposite corner, and edge `i` joins corners `i` and `i + 1`, starting with
// the top.
TransformQuad quad_over(const Rect& b) {
    const float x0 = float(b.x), y0 = float(b.y), x1 = float(b.right()), y1 = float(b.bottom());
    return {ViewPoint{x0, y0}, ViewPoint{x1, y0}, ViewPoint{x1, y1}, ViewPoint{x0, y1}};
}

std::vector<TransformHandlePoint> transform_handle_points(const TransformQuad& q) {
    std::vector<TransformHandlePoint> out;
    for (uint32_t i = 0; i < 4; ++i) out.push_back({{TransformHandleKind::Corner, i}, q[i]});
    for (uint32_t i = 0; i < 4; ++i) out.push_back({{TransformHandleKind::Edge, i}, midpoint(q[i], q[(i + 1) & 3u])});
    return out;
}

// Tried in order: the eight handle points, anywhere along an edge, the inside, then in Free mode a
// rotation zone near the corners. `p` and `radius` share the quad's document units.
TransformHandle hit_test_transform_handles(const TransformQuad& q, TransformMode mode, ViewPoint p, float radius) {
    std::optional<TransformHandle> best;
    float best_d = 0.f;
    for (const TransformHandlePoint& h : transform_handle_points(q)) {
        const float d = length(sub(p, h.at));
        // Strictly nearer wins, so at equal distance the earlier point stays; corners are listed
        // before edges and win on a tiny box.
        if (d <= radius && (!best || d < best_d)) best = h.handle, best_d = d;
    }
    if (best) return *best;
    for (uint32_t i = 0; i < 4; ++i) {
        const float d = distance_to_segment(p, q[i], q[(i + 1) & 3u]);
        if (d <= radius && (!best || d < best_d)) best = TransformHandle{TransformHandleKind::Edge, i}, best_d = d;
    }
    if (best) return *best;
    if (inside_quad(q, p)) return {TransformHandleKind::Inside, 0};
    if (mode != TransformMode::Free) return {};
    for (uint32_t i = 0; i < 4; ++i) {
        const float d = length(sub(p, q[i]));
        // Only points outside the box and off its edges get here, so with a radius of 8 rotation
        // covers what is left within 24 of a corner.
        if (d <= 3.f * radius && (!best || d < best_d)) best = TransformHandle{TransformHandleKind::Rotate, i}, best_d = d;
    }
    return best ? *best : TransformHandle{};
}

TransformQuad drag_transform_handle(TransformMode mode, const TransformQuad& start, TransformHandle handle, float dx,
                                    float dy, ModifierFlags mods) {
    if (mode == TransformMode::Free) return drag_free(start, handle, {dx, dy}, mods);
    return drag_shaped(mode, start, handle, {dx, dy});
}

// Turns a reach of 8 points on screen into document units: at one pixel per point, zoom 2 gives 4
// and zoom 0.5 gives 16. The floor caps the reach at 8000 and avoids a division by zero.
float handle_hit_radius(const DocView& view) { return 8.f / std::max(view.zoom / view.pixels_per_point, 0.001f); }

void begin_free_transform(App& app, TransformMode mode) {
    // Choosing another mode during a transform keeps the box as dragged so far.
    if (app.free_transform) {
        app.free_transform->mode = mode;
        return;
    }
    finish_transforms(app, false);
    const std::optional<LiveTransformStart> start = start_live_transform(app);
    if (!start) return;
    FreeTransformSession s;
    s.view_id = start->view->view_id;
    s.tool = app.tools.tool;
    // All three start equal, since the untouched layers already show this box.
    s.initial_quad = s.quad = s.shown_quad = quad_over(start->box);
    s.mode = mode;
    if (EditSession* session = edit_session_of(*start->view)) {
        s.apart = transform_goes_apart(app, *session, start->box);
        const TransformInProgress* running = session->find_tool_state<TransformInProgress>();
        session->tool_state<TransformPicture>().reset();
        if (s.apart && running && running->snapshots.snapshots.size() == 1)
            if (std::shared_ptr<DragPictureFollow> picture = DragPictureFollow::begin(
                    *start->view, session->document, running->snapshots.snapshots.front().first, start->box))
                session->tool_state<TransformPicture>() = TransformPicture{std::move(picture)};
    }
    app.free_transform = s;
}

// Other pending tool shapes are dropped even if no transform can start. The view returned points
// into the app's document list, so sessions keep its id instead of the pointer.
std::optional<LiveTransformStart> start_live_transform(App& app) {
    app.tool_input.polygon_lasso.reset();
    app.crop.box.reset();
    app.crop.drag_kind = CropDragKind::None;
    app.perspective_crop.drop();
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return std::nullopt;
    Result<Rect> box = begin_live_transform(*session);
    if (!box) {
        app.queue_message(box.error().user_message());
        return std::nullopt;
    }
    return LiveTransformStart{view, *box};
}

// An empty `commit` cancels. A commit that fails is reported as a message, and a view that is gone
// means nothing is done.
void end_live_transform(App& app, uint64_t view_id, const std::function<Status(EditSession&)>& commit) {
    DocView* view = session_view(app, view_id);
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    if (commit) {
        if (Status done = commit(*session); !done.ok()) app.queue_message(done.error().user_message());
    } else {
        cancel_live_transform(*session);
    }
    view->mark_changed();
}

void finish_transforms(App& app, bool commit) {
    finish_warp(app, commit);
    // The session is taken out of the app first, so nothing called from here finds it still
    // running.
    std::optional<FreeTransformSession> s = std::exchange(app.free_transform, std::nullopt);
    if (!s) return;
    // A box dragged away and back to its exact start counts as cancelled, even on a confirm.
    const bool moved = commit && !same_quad(s->quad, s->initial_quad);
    LiveTransformShows shows = LiveTransformShows::Other;
    if (s->apart) {
        DocView* view = session_view(app, s->view_id);
        if (EditSession* session = view ? edit_session_of(*view) : nullptr)
            if (settle_transform_apart(app, *s, *session, moved)) shows = LiveTransformShows::Committed;
    }
    std::function<Status(EditSession&)> record;
    // The lambda refers to locals, which is sound because end_live_transform calls it before
    // returning.
    if (moved)
        record = [&](EditSession& session) { return commit_live_transform(session, core_quad(s->quad), shows); };
    end_live_transform(app, s->view_id, record);
    // Taken off last, once the layers have their final pixels.
    end_transform_picture(app, *s);
}

void nudge_free_transform(App& app, float dx, float dy) {
    if (!app.free_transform) return;
    FreeTransformSession& s = *app.free_transform;
    s.quad = moved(s.quad, {dx, dy});
    show_live_transform(app);
}

void confirm_transforms_left_behind(App& app) {
    const DocView* active = app.active_view();
    const uint64_t id = active ? active->view_id : 0;
    // A session is left behind when another view is active or the tool has changed since it began.
    const auto left = [&](const auto& session) {
        return session && (session->view_id != id || session->tool != app.tools.tool);
    };
    if (left(app.free_transform) || left(app.warp_session)) finish_transforms(app, true);
}

DocView* session_view(App& app, uint64_t view_id) {
    const std::optional<size_t> index = app.index_of_view(view_id);
    if (!index) return nullptr;
    // A document shown in several windows is held by one of them; the session's window
    // takes it so the commit reaches the document and not a placeholder.
    take_document_into_view(app.docs.documents, *index);
    return &app.docs.documents[*index];
}

bool free_transform_running(const App& app) { return app.free_transform.has_value(); }

void free_transform_input(App& app, const CanvasRect& canvas, const CanvasResponse& r) {
    DocView* view = app.active_view();
    if (!view || !app.free_transform || view->view_id != app.free_transform->view_id) return;
    // A box made beside the frames is shown once ready, wherever the pointer is.
    if (app.free_transform->apart) {
        step_transform_beside_frames(app);
        if (!app.free_transform) return;
    }
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.hover_pos;
    if (!screen) return;
    FreeTransformSession& s = *app.free_transform;
    const float radius = handle_hit_radius(*view);
    const ViewPoint p = view_screen_point_to_document(*view, canvas.min, *screen);
    if (r.hovered)
        show_tool_cursor(app, CursorKind::system(hover_cursor(s.mode, hit_test_transform_handles(s.quad, s.mode, p, radius))));
    if (r.double_clicked && hit_test_transform_handles(s.quad, s.mode, p, radius).kind == TransformHandleKind::Inside)
        return finish_transforms(app, true);
    if (r.drag_started) {
        // A drag is recognised only after the pointer has moved, so the handle is looked up where
        // the button went down, and offsets count from there.
        const ViewPoint at = view_screen_point_to_document(*view, canvas.min, r.press_origin ? *r.press_origin : *screen);
        s.drag = hit_test_transform_handles(s.quad, s.mode, at, radius);
        s.drag_start = at;
        // Every later step of the drag is worked out from this copy.
        if (s.drag.kind != TransformHandleKind::None) s.start_quad = s.quad;
    }
    if (r.dragged && s.drag.kind != TransformHandleKind::None) {
        const TransformQuad next = drag_transform_handle(s.mode, s.start_quad, s.drag, p.x - s.drag_start.x,
                                                         p.y - s.drag_start.y, modifier_flags(r.shift, r.alt, r.ctrl));
        if (!same_quad(next, s.quad)) {
            s.quad = next;
            s.dirty = true;
        }
    }
    // Let go only after the last movement has been applied. With no handle held, a large box can
    // then have its layers warped.
    if (r.drag_stopped) s.drag = {};
    // A frame in which the box did not change skips the costly warp.
    if (!s.dirty) return;
    s.dirty = false;
    show_live_transform(app);
}

}  // namespace orvane
