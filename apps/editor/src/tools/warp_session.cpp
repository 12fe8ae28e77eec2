/*
 * Runs an interactive warp of layers through a 4 × 4 mesh of control points. begin_warp puts a
 * session into app.warp_session, warp_tool_input turns pointer input into new meshes, and
 * finish_warp takes the session out and ends the live transform. Without a preview, a changed mesh
 * goes straight to the layers through update_live_warp. With one, a drag changes only the mesh,
 * and between drags a LayerStepJob renders the layers. Comparing mesh, job_mesh and shown_mesh
 * tells whether a render is still current.
 */
#include "tools/warp_session.h"

#include <cmath>

#include "canvas/layer_step_job.h"
#include "canvas/view_geometry.h"
#include "image/live_transform.h"
#include "tools/free_transform_session.h"
#include "tools/tool_cursor.h"
#include "tools/tool_entry_points.h"
#include "tools/tool_session.h"
#include "tools/warp_preview.h"

namespace orvane {

namespace {

WarpMesh core_mesh(const WarpGrid& g) {
    WarpMesh m;
    for (size_t i = 0; i < 16; ++i) m.points[i] = MeshPoint{g[i].x, g[i].y};
    return m;
}

// Exact comparison; a NaN counts as a change.
bool same_mesh(const WarpGrid& a, const WarpGrid& b) {
    for (size_t i = 0; i < 16; ++i)
        if (!(a[i].x == b[i].x) || !(a[i].y == b[i].y)) return false;
    return true;
}

MadeLayers emptied_layers(const LayerSnapshots& snapshots) {
    MadeLayers out;
    for (const auto& [id, tiles] : snapshots.snapshots) out.emplace_back(id, TileMap());
    return out;
}

// A previewed warp between drags: the layers warped through the mesh beside the frames,
// shown once made while no drag runs.
void step_warp_beside_frames(App& app, DocView& view, WarpSession& s) {
    EditSession* session = edit_session_of(view);
    const TransformInProgress* running = session ? session->find_tool_state<TransformInProgress>() : nullptr;
    if (!running) return;
    const bool dragging = s.drag_state != WarpDragState::None;
    // The job leaves s.job before its result is taken, so it is taken once and the check further
    // down can start the next job in the same call.
    if (s.job && s.job->done()) {
        const std::shared_ptr<LayerStepJob> job = std::exchange(s.job, nullptr);
        Result<MadeLayers> made = job->take();
        if (made.ok() && dragging) {
            drop_beside_frames(std::move(*made));  // the drag shows the pictures
        } else if (made.ok() && show_made_layers(*session, std::move(*made))) {
            s.layers_show_mesh = true;
            // Records the mesh the job was started with, since that is what the layers now show.
            s.shown_mesh = s.job_mesh;
            view.mark_changed();
        }
    }
    if (!s.job && !dragging && !(s.layers_show_mesh && same_mesh(s.shown_mesh, s.mesh))) {
        s.job_mesh = s.mesh;
        s.job = std::make_shared<LayerStepJob>(
            running->snapshots,
            [mesh = core_mesh(s.mesh)](const LayerSnapshots& held) -> Result<MadeLayers> {
                return live_warp_layers(held, mesh);
            },
            "orvane-warp");
    }
    // Keeps frames coming while a job runs; done() is only polled here, and a resting pointer
    // might bring no new frame.
    if (s.job) app.want_frame_after(0.03);
}

// A drag of a previewed warp shows the pictures again: the layers are emptied, the warp
// made for the mesh before let go.
void empty_layers_for_drag(DocView& view, WarpSession& s) {
    // Dropped even when the layers show no warp yet: its result would belong to a mesh this drag
    // is about to replace.
    s.job.reset();
    EditSession* session = edit_session_of(view);
    const TransformInProgress* running = session ? session->find_tool_state<TransformInProgress>() : nullptr;
    if (!s.layers_show_mesh || !running) return;
    if (show_made_layers(*session, emptied_layers(running->snapshots))) view.mark_changed();
    // Without this, a drag that ends on exactly the shown mesh would start no new job and leave
    // the layers empty.
    s.layers_show_mesh = false;
}

// Before a previewed warp ends: a commit waits for the warp of its mesh under way and takes
// the layers as they show it; otherwise the layers get their snapshots back, what they
// showed let go beside the frames. Whether they show the committed mesh.
bool settle_warp_apart(WarpSession& s, EditSession& session, bool commit) {
    const TransformInProgress* running = session.find_tool_state<TransformInProgress>();
    if (!running) return false;
    // Only a job for the current mesh is worth waiting for; one for another mesh is dropped below,
    // as is any job on a cancel.
    if (s.job && commit && same_mesh(s.job_mesh, s.mesh)) {
        s.job->wait();
        Result<MadeLayers> made = s.job->take();
        if (made.ok() && show_made_layers(session, std::move(*made))) {
            s.layers_show_mesh = true;
            s.shown_mesh = s.job_mesh;
        }
    }
    s.job.reset();
    // Also true without a job, when an earlier one already put the current mesh on the layers.
    if (commit && s.layers_show_mesh && same_mesh(s.shown_mesh, s.mesh)) return true;
    show_made_layers(session, running->snapshots.snapshots);
    return false;
}

// The four cubic weights at t; they sum to 1. At t = 0 they are 1, 0, 0, 0, and at t = 0.5 they
// are 0.125, 0.375, 0.375, 0.125.
std::array<float, 4> bernstein(float t) {
    const float s = 1.f - t;
    return {s * s * s, 3.f * s * s * t, 3.f * s * t * t, t * t * t};
}

}  // namespace

// A box with x = 10 and width = 90 gets columns at 10, 40, 70 and 100. This even spacing makes the
// patch map the box onto itself until a point moves.
WarpGrid warp_mesh_over(const Rect& box) {
    WarpGrid g{};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            g[size_t(4 * j + i)] = {float(box.x) + float(i) * float(box.width) / 3.f, float(box.y) + float(j) * float(box.height) / 3.f};
    return g;
}

// Sums all 16 points, each weighted by its row and column. The weights sum to 1, so shifting every
// point by one offset shifts the result by the same offset.
ViewPoint eval_warp_patch(const WarpGrid& mesh, float u, float v) {
    const auto bu = bernstein(u), bv = bernstein(v);
    ViewPoint p{0.f, 0.f};
    for (size_t j = 0; j < 4; ++j)
        for (size_t i = 0; i < 4; ++i) {
            const float w = bv[j] * bu[i];
            p.x += w * mesh[4 * j + i].x;
            p.y += w * mesh[4 * j + i].y;
        }
    return p;
}

std::optional<uint32_t> hit_test_warp_handle(const WarpGrid& mesh, ViewPoint p, float radius) {
    std::optional<uint32_t> best;
    float best_d = 0.f;
    for (uint32_t i = 0; i < 16; ++i) {
        const float d = std::hypot(p.x - mesh[i].x, p.y - mesh[i].y);
        // The strict d < best_d keeps the lower index on a tie, and a NaN distance fails the
        // radius test.
        if (d <= radius && (!best || d < best_d)) best = i, best_d = d;
    }
    return best;
}

void begin_warp(App& app) {
    finish_transforms(app, true);
    const std::optional<LiveTransformStart> start = start_live_transform(app);
    if (!start) return;
    WarpSession s;
    s.view_id = start->view->view_id;
    s.tool = app.tools.tool;
    // Both start equal, so finish_warp can tell an untouched mesh from a moved one.
    s.initial_mesh = s.mesh = warp_mesh_over(start->box);
    s.rect = start->box;
    app.warp_session = std::move(s);
}

void finish_warp(App& app, bool commit) {
    // Taking the session out first makes warp_running false for the rest of the call and turns a
    // repeated call into a no-op.
    std::optional<WarpSession> s = std::exchange(app.warp_session, std::nullopt);
    if (!s) return;
    // False for a cancel and for a commit of an unmoved mesh alike; both then restore the
    // snapshots and leave `record` empty.
    const bool moved = commit && !same_mesh(s->mesh, s->initial_mesh);
    LiveTransformShows shows = LiveTransformShows::Other;
    if (!s->preview.empty() && !app.run.settings_frozen) {
        DocView* view = session_view(app, s->view_id);
        if (EditSession* session = view ? edit_session_of(*view) : nullptr)
            if (settle_warp_apart(*s, *session, moved)) shows = LiveTransformShows::Committed;
    }
    std::function<Status(EditSession&)> record;
    // Captures the local session and `shows` by reference, so it must be called before this
    // function returns.
    if (moved) record = [&](EditSession& session) { return commit_live_warp(session, core_mesh(s->mesh), shows); };
    end_live_transform(app, s->view_id, record);
}

bool warp_running(const App& app) { return app.warp_session.has_value(); }

void warp_tool_input(App& app, const CanvasRect& canvas, const CanvasResponse& r) {
    DocView* view = app.active_view();
    if (!view || !app.warp_session || view->view_id != app.warp_session->view_id) return;
    // Refers into app.warp_session: after finish_warp or the reset at the end, `s` must not be
    // used.
    WarpSession& s = *app.warp_session;
    // Between drags a large warp's layers are made beside the frames, wherever the pointer is.
    if (!s.preview.empty() && !app.run.settings_frozen) step_warp_beside_frames(app, *view, s);
    const std::optional<ViewPoint> screen = r.interact_pos ? r.interact_pos : r.hover_pos;
    if (!screen) return;
    const float radius = handle_hit_radius(*view);
    const ViewPoint p = view_screen_point_to_document(*view, canvas.min, *screen);
    if (r.hovered)
        show_tool_cursor(app, CursorKind::system(hit_test_warp_handle(s.mesh, p, radius) ? SystemCursor::Crosshair
                                                                                          : SystemCursor::Move));
    if (r.double_clicked) return finish_warp(app, true);
    if (r.drag_started) {
        // Tests where the button went down, as the pointer may have left the handle by the time
        // the drag is recognised.
        const ViewPoint at = view_screen_point_to_document(*view, canvas.min, r.press_origin ? *r.press_origin : *screen);
        const std::optional<uint32_t> hit = hit_test_warp_handle(s.mesh, at, radius);
        s.drag_state = hit ? WarpDragState::OnePoint : WarpDragState::WholeMesh;
        s.drag_index = hit.value_or(0);
        s.drag_start = at;
        // Each frame offsets this copy, not the last mesh, so movement does not add up twice:
        // pressed at 100, then at 103 and 107, the offsets are 3 and 7, not 3 and 10.
        s.start_mesh = s.mesh;
        if (warp_wants_preview(s.rect)) start_warp_preview(app, *view, s);
        if (!s.preview.empty() && !app.run.settings_frozen) empty_layers_for_drag(*view, s);
    }
    if (r.dragged && s.drag_state != WarpDragState::None) {
        const float dx = p.x - s.drag_start.x, dy = p.y - s.drag_start.y;
        WarpGrid next = s.start_mesh;
        for (uint32_t i = 0; i < 16; ++i)
            if (s.drag_state == WarpDragState::WholeMesh || i == s.drag_index) next[i] = {next[i].x + dx, next[i].y + dy};
        if (!same_mesh(next, s.mesh)) {
            s.mesh = next;
            s.dirty = true;
        }
    }
    // Comes after the mesh update, so movement in the release frame still counts.
    if (r.drag_stopped) s.drag_state = WarpDragState::None;
    if (!s.dirty) return;
    s.dirty = false;
    if (!s.preview.empty()) return;  // the overlays draw the pictures through the new mesh
    EditSession* session = edit_session_of(*view);
    if (!session) return;
    const Status shown = update_live_warp(*session, core_mesh(s.mesh));
    view->mark_changed();
    if (shown.ok()) return;
    // The session goes before the transform is cancelled; the message comes from the local
    // `shown`, which outlives it.
    app.warp_session.reset();
    cancel_live_transform(*session);
    app.queue_message(shown.error().user_message());
}

}  // namespace orvane
