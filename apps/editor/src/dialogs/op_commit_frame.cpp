#include "dialogs/op_commit_frame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "image/filter_on_active_layer.h"
#include "platform/run_log.h"
#include "platform/system.h"

namespace orvane {

namespace {

// About what a frame's share rewrites: a layer of more tiles than a few megapixels hold is
// worked out beside the frames.
constexpr size_t kFrameCommitTiles = (size_t(1) << 22) / (size_t(kTileSize) * kTileSize);

std::string busy_status(const std::string& label, double fraction) {
    const int percent = int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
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

void record_finished(App& app, FinishedOpCommit done) {
    clear_busy_status(app, done.run.label);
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
    const CommandOutcome out = core->record_operation_run(done.run, std::move(done.pixels).value());
    if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    view.mark_changed();
}

}  // namespace

namespace {

// The run `detach` gives, worked out beside the frames when its layer is over a frame's
// share.
template <typename Detach>
bool start_run_beside_frames(App& app, DocView& view, const Detach& detach) {
    if (app.run.settings_frozen) return false;
    CoreDocumentSession* core = core_of(view);
    if (!core) return false;
    std::optional<DetachedLayerRun> run = detach(*core);
    if (!run || run->before.tile_count() <= kFrameCommitTiles) return false;
    if (app.op_commit_work.running()) {
        if (std::optional<FinishedOpCommit> earlier = app.op_commit_work.wait()) record_finished(app, std::move(*earlier));
        // The earlier step changed the layer: this run starts from its pixels.
        run = detach(*core);
        if (!run) return false;
    }
    app.op_commit_work.start(view.view_id, view.session->edit_count(), std::move(*run));
    show_op_commit_busy(app);
    return true;
}

}  // namespace

bool start_op_commit_work(App& app, DocView& view, std::string_view op_id, const ParamMap& params) {
    return start_run_beside_frames(
        app, view, [&](CoreDocumentSession& core) { return core.detach_operation_run(op_id, params); });
}

bool start_command_commit_work(App& app, DocView& view, std::string_view id) {
    return start_run_beside_frames(app, view, [&](CoreDocumentSession& core) { return core.detach_command_run(id); });
}

bool start_smart_filter_edit_work(App& app, DocView& view, uint64_t index, std::string_view op_id,
                                  const ParamMap& params) {
    return start_run_beside_frames(app, view, [&](CoreDocumentSession& core) {
        return detach_smart_filter_edit(core.session(), index, op_id, params);
    });
}

void finish_op_commit_work(App& app) {
    if (std::optional<FinishedOpCommit> done = app.op_commit_work.take()) record_finished(app, std::move(*done));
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
    return true;
}

}  // namespace orvane
