#include "tools/move_tool.h"

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

#include "base/numeric.h"
#include "app/selection_work.h"
#include "canvas/drag_picture_job.h"
#include "canvas/move_step_job.h"
#include "image/layer_transform.h"
#include "platform/system.h"
#include "tools/move_preview_life.h"
#include "tools/tool_session.h"

namespace orvane {

namespace {

int32_t whole_pixel(float v) { return std::isnan(v) ? 0 : saturate_cast<int32_t>(std::floor(double(v))); }

const Layer* topmost_in(const LayerChildren& list, int32_t x, int32_t y) {
    for (size_t i = list.size(); i-- > 0;) {
        const Layer& l = list[i];
        if (!l.props.visible || !(l.props.opacity > 0.f)) continue;
        if (const LayerChildren* children = l.children()) {
            if (const Layer* found = topmost_in(*children, x, y)) return found;
        } else if (const TileMap* tiles = l.tiles(); tiles && tiles->read_pixel(x, y).a > 0.05f) {
            return &l;
        }
    }
    return nullptr;
}

std::pair<int32_t, int32_t> move_offset(const drag::MoveLayers& drag, ViewPoint at) {
    return {round_offset(at.x - drag.start.x), round_offset(at.y - drag.start.y)};
}

// In a window, a live move of a large layer a style, the layers above it or a mask keep from
// standing in as a texture: its pictures at the canvas's level (session tool state), shown
// every frame until the "Move" is recorded.
struct MovePicture {
    std::shared_ptr<DragPictureFollow> follow;
    std::array<int32_t, 2> offset{0, 0};  // the drag's offset, and since when it holds there
    double since = 0;
};

// While the pointer keeps moving, the layers' shift of a whole large layer would take the
// cores the pictures need: the layers follow once it has held one offset this long.
constexpr double kLayersFollowAfterSeconds = 0.25;

}  // namespace

std::optional<LayerId> topmost_layer_at(const Document& doc, int32_t x, int32_t y) {
    const Layer* l = topmost_in(doc.layers, x, y);
    return l ? std::optional<LayerId>(l->id) : std::nullopt;
}

void pick_layer_for_move(App& app, DocView& view, ViewPoint at, ModifierFlags mods) {
    const bool ctrl = (mods & kModCtrl) != 0;
    if (app.tool_options.auto_select == ctrl) return;
    EditSession* session = edit_session_of(view);
    if (!session) return;
    const Document& doc = session->document;
    std::optional<LayerId> found = topmost_layer_at(doc, whole_pixel(at.x), whole_pixel(at.y));
    if (!found) return;
    if (app.tool_options.auto_select_groups)
        for (const Layer& root : doc.layers)
            if (root.id == *found || (root.children() && find_layer_in_tree(*root.children(), *found))) {
                found = root.id;
                break;
            }
    session->active_layer = *found;
}

namespace {

// A window's live move shows each offset once it is made beside the frames, whole, and asks
// for the newest one next (its picture at the canvas's level first, where one stands in);
// windowless runs shift in the step, as the scripts expect.
void step_move_beside_frames(App& app, DocView& view, EditSession& session, int32_t dx, int32_t dy) {
    ToolInputState& ti = app.tool_input;
    const std::array<int32_t, 2> wanted{dx, dy};
    // The canvas shows the offset's picture at its level; the layers (a shift of their
    // snapshots, cheap beside the canvas's new picture of them) follow once the pointer rests.
    bool layers_wait = false;
    if (std::optional<MovePicture>& picture = session.tool_state<MovePicture>(); picture && !picture->follow->failed()) {
        const double now = platform::monotonic_seconds();
        if (picture->offset != wanted) {
            picture->offset = wanted;
            picture->since = now;
        }
        layers_wait = now - picture->since < kLayersFollowAfterSeconds;
        if (picture->follow->follow(view, DragPlace{dx, dy, std::nullopt}) || layers_wait) app.want_frame_after(0.03);
    }
    const std::optional<MoveInProgress>& pending = session.tool_state<MoveInProgress>();
    if (!pending) return;
    if (ti.move_step_job && ti.move_step_job->done()) {
        std::vector<std::pair<LayerId, TileMap>> layers = ti.move_step_job->take();
        if (show_shifted_move(session, layers).ok()) view.mark_changed();
        drop_beside_frames(std::move(layers));  // hundreds of megabytes of the offset before
        ti.move_step_shown = ti.move_step_job->offset();
        ti.move_step_job.reset();
    }
    if (!ti.move_step_job && ti.move_step_shown != wanted && !layers_wait)
        ti.move_step_job = std::make_shared<MoveStepJob>(pending->snapshots, dx, dy);
    if (ti.move_step_job) app.want_frame_after(0.03);
}

// Whether the layers show the offset a window's move commits at, once the offset being made
// beside the frames is that one (its rest waited for: never longer than making it here).
bool show_final_offset(App& app, EditSession& session, const std::shared_ptr<MoveStepJob>& job, int32_t dx,
                       int32_t dy) {
    const std::array<int32_t, 2> wanted{dx, dy};
    ToolInputState& ti = app.tool_input;
    if (job && job->offset() == wanted) {
        while (!job->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::vector<std::pair<LayerId, TileMap>> layers = job->take();
        if (!show_shifted_move(session, layers).ok()) return false;
        drop_beside_frames(std::move(layers));
        ti.move_step_shown = wanted;
    }
    return ti.move_step_shown == wanted && wanted != std::array<int32_t, 2>{0, 0};
}

// Whether shifting the snapshots takes more than a frame's share (each tile written anew).
bool shift_beyond_frame(const LayerSnapshots& snapshots) {
    int64_t pixels = 0;
    for (const auto& [id, tiles] : snapshots.snapshots) pixels += int64_t(tiles.tile_count()) * kTileSize * kTileSize;
    return !fits_frame_share(pixels, 1, kFrameShareOfClick);
}

// The pending move's commit at the offset its layers show, from the layers made at it.
Status commit_made_offset(EditSession& session, std::vector<std::pair<LayerId, TileMap>> made, int32_t dx,
                          int32_t dy) {
    ORVANE_TRY(show_shifted_move(session, made));
    drop_beside_frames(std::move(made));
    std::optional<MoveInProgress>& pending = session.tool_state<MoveInProgress>();
    LayerSnapshots snapshots = std::move(pending->snapshots);
    pending.reset();
    std::vector<std::pair<LayerId, TileMap>> before = snapshots.snapshots;
    const Status done = commit_shown_move(session, std::move(snapshots), dx, dy, "Move");
    drop_beside_frames(std::move(before));
    return done;
}

// The picture at the canvas's level of a window's large move of one layer no texture stands
// in for; none where the view's reduced layers cannot stand for the document.
std::shared_ptr<DragPictureFollow> begin_move_picture(DocView& view, EditSession& session) {
    const std::optional<MoveInProgress>& pending = session.tool_state<MoveInProgress>();
    if (!pending || pending->snapshots.snapshots.size() != 1 || !shift_beyond_frame(pending->snapshots)) return nullptr;
    return DragPictureFollow::begin(view, session.document, pending->snapshots.snapshots.front().first,
                                    pending->snapshots.bounds);
}

}  // namespace

void end_move_picture(App& app) {
    for (DocView& view : app.docs.documents) {
        EditSession* session = edit_session_of(view);
        if (!session || !session->find_tool_state<MovePicture>()) continue;
        session->tool_state<MovePicture>()->follow->end(view);
        session->tool_state<MovePicture>().reset();
    }
}

namespace {

// A window's large move released before its layers showed its offset: that offset being
// made beside the frames for the session's pending move (session tool state).
struct ReleasedMove {
    std::shared_ptr<MoveStepJob> job;
    std::shared_ptr<DragPictureFollow> picture;  // the drag's picture, shown until the move is recorded
};

// Records the session's released move, its offset made.
void record_released_move(App& app, DocView& view, EditSession& session, MoveStepJob& job,
                          const std::shared_ptr<DragPictureFollow>& picture) {
    end_move_preview(app);
    if (picture) picture->end(view);
    if (!session.tool_state<MoveInProgress>()) return;
    const auto [dx, dy] = job.offset();
    std::vector<std::pair<LayerId, TileMap>> made = job.take();
    Status done;
    if (made.empty()) {
        // Its making failed: the commit shifts the snapshots here, as a small move's does.
        std::optional<MoveInProgress>& pending = session.tool_state<MoveInProgress>();
        restore_move_snapshots(session, pending->snapshots.snapshots);
        LayerSnapshots snapshots = std::move(pending->snapshots);
        pending.reset();
        done = commit_layers_transform(session, std::move(snapshots),
                                       LayerTransform{1.f, 1.f, 0.f, float(dx), float(dy)}, "Move");
    } else {
        done = commit_made_offset(session, std::move(made), dx, dy);
    }
    if (!done.ok()) app.queue_message(done.error().user_message());
    view.mark_changed();
}

}  // namespace

bool move_released(App& app) {
    for (DocView& view : app.docs.documents)
        if (const EditSession* session = edit_session_of(view); session && session->find_tool_state<ReleasedMove>())
            return true;
    return false;
}

void finish_released_move(App& app, bool wait) {
    for (DocView& view : app.docs.documents) {
        EditSession* session = edit_session_of(view);
        std::optional<ReleasedMove>* left = session ? &session->tool_state<ReleasedMove>() : nullptr;
        if (!left || !*left) continue;
        const std::shared_ptr<MoveStepJob> job = (*left)->job;
        const std::shared_ptr<DragPictureFollow> picture = (*left)->picture;
        if (!job->done()) {
            if (!wait) {
                app.want_frame_after(0.03);
                continue;
            }
            while (!job->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        left->reset();
        record_released_move(app, view, *session, *job, picture);
    }
}

std::optional<drag::MoveLayers> begin_move_drag(App& app, ViewPoint start, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return std::nullopt;
    pick_layer_for_move(app, *view, start, mods);
    if (Status begun = begin_layers_move(*session); !begun.ok()) {
        app.queue_message(begun.error().user_message());
        return std::nullopt;
    }
    begin_move_snapping(app.tool_input.move_snapping, *view, app.run.settings.view);
    start_move_preview(app, app.docs.active_document);
    app.tool_input.move_step_job.reset();
    app.tool_input.move_step_shown = {0, 0};
    end_move_picture(app);
    if (!app.run.settings_frozen && !app.canvas.move_preview_state)
        if (std::shared_ptr<DragPictureFollow> picture = begin_move_picture(*view, *session))
            session->tool_state<MovePicture>() = MovePicture{std::move(picture)};
    return drag::MoveLayers{start};
}

void move_drag_step(App& app, const drag::MoveLayers& drag, ViewPoint at, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    if (!session) return;
    auto [dx, dy] = move_offset(drag, at);
    if (mods & kModCtrl) {
        app.tool_input.move_snapping.lines.clear();
    } else {
        std::tie(dx, dy) = snap_move_offset(app.tool_input.move_snapping, *view, app.run.settings.view, dx, dy);
    }
    if (auto& preview = app.canvas.move_preview_state) {
        preview->offset_x = dx;
        preview->offset_y = dy;
        return;
    }
    if (!app.run.settings_frozen) {
        step_move_beside_frames(app, *view, *session, dx, dy);
        return;
    }
    if (preview_layers_move(*session, dx, dy).ok()) view->mark_changed();
}

Status commit_move_drag(App& app, const drag::MoveLayers& drag, ViewPoint end, ModifierFlags mods) {
    DocView* view = app.active_view();
    EditSession* session = view ? edit_session_of(*view) : nullptr;
    auto [dx, dy] = move_offset(drag, end);
    if (view && !(mods & kModCtrl))
        std::tie(dx, dy) = snap_move_offset(app.tool_input.move_snapping, *view, app.run.settings.view, dx, dy);
    app.tool_input.move_snapping = MoveSnapping{};
    std::shared_ptr<MoveStepJob> job = std::exchange(app.tool_input.move_step_job, nullptr);
    // The drag's picture stays on the canvas until the move is recorded.
    std::shared_ptr<DragPictureFollow> picture;
    if (session && session->find_tool_state<MovePicture>()) {
        picture = session->tool_state<MovePicture>()->follow;
        session->tool_state<MovePicture>().reset();
    }
    const auto end_picture = [&] {
        if (picture && view) picture->end(*view);
    };
    if (!session || !session->tool_state<MoveInProgress>()) {
        end_move_preview(app);
        end_picture();
        return {};
    }
    std::optional<MoveInProgress>& pending = session->tool_state<MoveInProgress>();
    const std::array<int32_t, 2> wanted{dx, dy};
    if (!app.run.settings_frozen && app.tool_input.move_step_shown != wanted && (!job || !job->done()) &&
        wanted != std::array<int32_t, 2>{0, 0} && shift_beyond_frame(pending->snapshots)) {
        // The layers (or the preview's texture) keep showing the drag while the offset is made.
        if (!job || job->offset() != wanted) job = std::make_shared<MoveStepJob>(pending->snapshots, dx, dy);
        session->tool_state<ReleasedMove>() = ReleasedMove{std::move(job), picture};
        app.want_frame_after(0.03);
        return {};
    }
    end_move_preview(app);
    if (!app.run.settings_frozen && show_final_offset(app, *session, job, dx, dy)) {
        // The layers show the committed offset already: the step takes their pixels, and the
        // snapshots' (hundreds of megabytes on a large layer) are let go beside the frames.
        LayerSnapshots snapshots = std::move(pending->snapshots);
        pending.reset();
        std::vector<std::pair<LayerId, TileMap>> before = snapshots.snapshots;
        const Status done = commit_shown_move(*session, std::move(snapshots), dx, dy, "Move");
        drop_beside_frames(std::move(before));
        end_picture();
        return done;
    }
    if (!app.run.settings_frozen) {
        // The layers show the snapshots again before the commit, and the offset they showed
        // (hundreds of megabytes on a large layer) is let go beside the frames.
        std::vector<std::pair<LayerId, TileMap>> shown = shifted_move_snapshots(pending->snapshots, 0, 0);
        if (show_shifted_move(*session, shown).ok()) drop_beside_frames(std::move(shown));
    }
    LayerSnapshots snapshots = std::move(pending->snapshots);
    pending.reset();
    LayerTransform transform;
    transform.offset_x = float(dx);
    transform.offset_y = float(dy);
    const Status done = commit_layers_transform(*session, std::move(snapshots), transform, "Move");
    end_picture();
    return done;
}

}  // namespace orvane
