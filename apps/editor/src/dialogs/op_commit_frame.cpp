#include "dialogs/op_commit_frame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "canvas/reduced_layers.h"
#include "commands/dialog_preview.h"
#include "layers/smart_filters.h"
#include "image/filter_on_active_layer.h"
#include "platform/run_log.h"
#include "platform/system.h"

namespace orvane {

namespace {

// About what a frame's share rewrites: a layer of more tiles than a few megapixels hold is
// worked out beside the frames.
constexpr size_t kFrameCommitTiles = (size_t(1) << 22) / (size_t(kTileSize) * kTileSize);

std::string busy_status(const std::string& label, double fraction) {
    // A filter's later passes begin only once its first has counted itself whole: the line
    // says 99 % until the work has ended, never "100 % done" while it still runs.
    const int percent = std::min(99, int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0)));
    return replace_placeholder(replace_placeholder(translate("{}: applying, %d% done (Esc stops)"), "{}", translate(label)),
                               "%d", std::to_string(percent));
}

// The status line shows the work under way (whatever share it last said).
bool shows_busy_status(const App& app, const std::string& label) {
    const std::string head = replace_placeholder(translate("{}: applying, %d% done (Esc stops)"), "{}", translate(label));
    const size_t cut = head.find("%d");
    return cut != std::string::npos && app.messages.status.starts_with(head.substr(0, cut)) &&
           app.messages.status.ends_with(head.substr(cut + 2));
}

void clear_busy_status(App& app, const std::string& label) {
    if (shows_busy_status(app, label)) app.messages.status.clear();
}

CoreDocumentSession* core_of(DocView& view) {
    return view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
}

// The canvas keeps what it shows, the preview, while the document holds the pixels of
// before the OK again and the result is worked out: until the view's next change nothing is
// drawn again from them (as for a preview whose pixels were let go).
void keep_picture(DocView& view) { view.textures_held_at = view.change_counter; }

DocView* view_of(App& app, uint64_t view_id) {
    const std::optional<size_t> index = app.index_of_view(view_id);
    return index && app.docs.documents[*index].session ? &app.docs.documents[*index] : nullptr;
}

// A picture kept while the work ran gives way to the document's: its result, or the pixels
// of before when the work was dropped or failed.
void let_kept_picture_go(DocView& view) {
    if (view.textures_held_at && *view.textures_held_at == view.change_counter) view.mark_changed();
}

// The new pixels' reduction made beside the frames stands for the layer's map in the first
// picture, when the step put those very pixels into the layer.
void keep_reduction(DocView& view, CoreDocumentSession& core, FinishedOpCommit& done, const TileMap& made) {
    if (!done.reduced || !done.reduction || !view.reduced_layers) return;
    const Layer* layer = core.session().document.find_layer(done.run.layer);
    const TileMap* tiles = layer ? layer->tiles() : nullptr;
    if (!tiles || !tiles->shares_all_tiles_with(made)) return;
    view.reduced_layers->keep_reduced(tiles->revision(), done.reduction->level, done.reduction->size,
                                      std::move(*done.reduced));
}

void record_finished(App& app, FinishedOpCommit done) {
    clear_busy_status(app, done.run.label);
    if (DocView* view = view_of(app, done.view_id)) let_kept_picture_go(*view);
    // Beside the frame log's slow frames: how long the work took that they no longer wait for.
    static const bool frame_log = platform::env_var("ORVANE_FRAME_LOG").has_value();
    if (frame_log)
        append_run_log_line("commit " + done.run.op_id + " " + std::to_string(int64_t(done.seconds * 1000.0 + 0.5)) + " ms");
    const std::optional<size_t> index = app.index_of_view(done.view_id);
    if (!index) return;
    DocView& view = app.docs.documents[*index];
    CoreDocumentSession* core = core_of(view);
    if (!core) return;
    if (view.session->edit_count() != done.edit_count) {
        app.messages.status = replace_placeholder(
            translate("{} was not applied: the document changed while it was worked out"), "{}",
            translate(done.run.label));
        return;
    }
    if (!done.pixels.ok()) {
        if (!done.pixels.error().is_stopped()) app.queue_message(done.pixels.error().user_message());
        return;
    }
    const TileMap made = done.pixels.value();  // shares the tiles
    const CommandOutcome out = core->record_operation_run(done.run, std::move(done.pixels).value());
    if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    keep_reduction(view, *core, done, made);
    view.mark_changed();
}

}  // namespace

namespace {

void report_in_frame(App& app, DocView& view, const CommandOutcome& out) {
    if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    if (out.kind == CommandOutcome::Kind::Done) view.mark_changed();
}

// The run `detach` gives, worked out beside the frames when its layer is over a frame's
// share. While other work runs, `in_frame` (the run in the frame) is asked for once that
// work is recorded, beside the frames again where it goes so; the frame does not wait.
template <typename Detach, typename InFrame>
bool start_run_beside_frames(App& app, DocView& view, const Detach& detach, const InFrame& in_frame) {
    if (app.run.settings_frozen) return false;
    CoreDocumentSession* core = core_of(view);
    if (!core) return false;
    std::optional<DetachedLayerRun> run = detach(*core);
    if (!run || run->before.tile_count() <= kFrameCommitTiles) return false;
    if (app.op_commit_work.running()) {
        app.op_commit_work.defer([&app, view_id = view.view_id, detach, in_frame] {
            DocView* later = view_of(app, view_id);
            if (later && !start_run_beside_frames(app, *later, detach, in_frame)) in_frame(app, *later);
        });
    } else {
        // The frame that shows the result then finds its pixels reduced to the canvas's level.
        std::optional<CommitReduction> reduction;
        if (view.reduced_layers && view.texture_level > 0)
            reduction = CommitReduction{view.texture_level, {view.doc_width(), view.doc_height()}};
        app.op_commit_work.start(view.view_id, view.session->edit_count(), std::move(*run), reduction);
    }
    keep_picture(view);
    show_op_commit_busy(app);
    return true;
}

}  // namespace

bool start_op_commit_work(App& app, DocView& view, std::string_view op_id, const ParamMap& params) {
    return start_run_beside_frames(
        app, view,
        [op = std::string(op_id), params](CoreDocumentSession& core) { return core.detach_operation_run(op, params); },
        [op = std::string(op_id), params](App& app, DocView& view) {
            report_in_frame(app, view, view.session->run_operation(op, params));
        });
}

bool start_command_commit_work(App& app, DocView& view, std::string_view id) {
    return start_run_beside_frames(
        app, view, [id = std::string(id)](CoreDocumentSession& core) { return core.detach_command_run(id); },
        [id = std::string(id)](App& app, DocView& view) { report_in_frame(app, view, view.session->run_command(id)); });
}

namespace {

void edit_smart_filter_in_frame(App& app, DocView& view, uint64_t index, const std::string& op, const ParamMap& params) {
    CoreDocumentSession* core = core_of(view);
    if (!core) return;
    EditSession& session = core->session();
    // The dialog's preview takes the edit and its commit records it.
    pending_smart_filter_edit(session) = PendingSmartFilterEdit{index, op};
    Status done = begin_dialog_preview(session, op);
    if (done.ok()) done = commit_dialog_command(session, params);
    end_dialog_preview(session);
    if (!done.ok()) app.queue_message(done.error().user_message());
    view.mark_changed();
}

}  // namespace

void commit_smart_filter_edit(App& app, DocView& view, uint64_t index, std::string_view op_id, const ParamMap& params) {
    CoreDocumentSession* core = core_of(view);
    if (!core) return;
    const std::string op(op_id);
    const bool apart = start_run_beside_frames(
        app, view,
        [index, op, params](CoreDocumentSession& core) {
            return detach_smart_filter_edit(core.session(), index, op, params);
        },
        [index, op, params](App& app, DocView& view) { edit_smart_filter_in_frame(app, view, index, op, params); });
    if (apart) {
        pending_smart_filter_edit(core->session()).reset();
        return;
    }
    edit_smart_filter_in_frame(app, view, index, op, params);
}

void finish_op_commit_work(App& app) {
    std::optional<FinishedOpCommit> done = app.op_commit_work.take();
    if (!done) return;
    record_finished(app, std::move(*done));
    // What was asked for meanwhile, in its order (each may start work of its own, which
    // defers the rest again).
    for (std::function<void()>& again : app.op_commit_work.take_deferred()) again();
}

void show_op_commit_busy(App& app) {
    if (!app.op_commit_work.running()) return;
    app.tool_input.cursor = CursorKind::system(SystemCursor::Progress);
    app.messages.status = busy_status(app.op_commit_work.label(), app.op_commit_work.progress());
    // The frame that finds the work done is woken by it; meanwhile the line follows the work.
    app.want_frame_after(0.1);
}

bool drop_op_commit_work(App& app) {
    if (!app.op_commit_work.running()) return false;
    clear_busy_status(app, app.op_commit_work.label());
    app.op_commit_work.drop();
    app.op_commit_work.take_deferred();  // what waited for it goes too, with the pictures kept for them
    for (DocView& view : app.docs.documents) let_kept_picture_go(view);
    return true;
}

}  // namespace orvane
