/*
 * Moves canvas changes too large for one frame into the App's `selection_work`, and records their
 * result in the document's session once worked out. The functions returning bool share one
 * meaning: true says the request is taken care of (started, deferred or refused with a message),
 * false leaves the caller to run the operation in the frame. A dialog's request first waits for
 * canvas work under way, then tries to start its own.
 */
#include "app/canvas_change_work.h"

#include <memory>
#include <utility>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "image/canvas_move.h"

namespace orvane {

namespace {

CoreDocumentSession* core_of(DocView& view) {
    return view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
}

}  // namespace

bool canvas_change_goes_apart(const App& app, const DocView& view) {
    // Windowless runs work every step out in its frame: their steps see its result.
    if (app.run.settings_frozen || !view.session) return false;
    const Document* doc = view.session->document();
    if (!doc) return false;
    // Masks count as layers here: 3 raster layers and 1 mask make 4 planes of width × height
    // pixels. The size is multiplied in 64 bits, as 70000 × 70000 would not fit in 32.
    const int64_t layers = int64_t(collect_raster_layer_ids(doc->layers).size() + doc->mask_id_pairs().size());
    return !fits_frame_share(int64_t(doc->width) * int64_t(doc->height), layers, kFrameShareOfClick);
}

bool start_canvas_change_work(App& app, DocView& view, const std::string& label, Result<CanvasChangeWork> work,
                              std::function<void()> then) {
    if (!core_of(view) || !canvas_change_goes_apart(app, view)) return false;
    if (!work.ok()) {
        // Refused before any work, as the run in the frame refuses.
        app.queue_message(work.error().user_message());
        return true;
    }
    app.selection_work.start(
        view.view_id, view.session->edit_count(), label,
        [work = std::move(*work)]() -> Result<WorkCommit> {
            Result<CanvasChange> change = work();
            if (!change.ok()) return std::move(change).error();
            // The commit shares the change by pointer, so copying the commit copies no pixels.
            // Recording moves the change out, so a commit can be run only once.
            auto held = std::make_shared<CanvasChange>(std::move(*change));
            return WorkCommit([held](EditSession& session) { return record_canvas_change(session, std::move(*held)); });
        },
        kWorkingOutCanvas);
    app.selection_work.set_dropped_note(kCanvasChangeDropped);
    app.selection_work.set_then(std::move(then));
    return true;
}

bool start_canvas_change_command(App& app, DocView& view, std::string_view id, const ParamMap& params) {
    CoreDocumentSession* core = core_of(view);
    if (!core || !canvas_change_goes_apart(app, view)) return false;
    std::optional<DetachedCanvasChange> detached = detach_canvas_change(core->session(), id, params);
    // An empty work function counts as not detachable and goes back to the caller. A failed one
    // passes on, so that its error is reported by the start below.
    if (!detached || (detached->work.ok() && !*detached->work)) return false;
    return start_canvas_change_work(app, view, detached->label, std::move(detached->work));
}

bool commit_canvas_change_dialog(App& app, DocView& view, std::string_view id, const ParamMap& params) {
    if (!core_of(view) || !canvas_change_registered(id)) return false;
    const uint64_t view_id = view.view_id;
    // The retry may run frames later, so it keeps the view's id and finds the view again, doing
    // nothing if it was closed; a reference could dangle once the list of documents changes. The
    // id text and parameters are copied for the same reason. It goes through this whole function
    // again, so it may wait once more, and runs the operation in the frame only when that returns
    // false.
    const auto again = [&app, view_id, id = std::string(id), params] {
        const std::optional<size_t> index = app.index_of_view(view_id);
        if (!index) return;
        DocView& later = app.docs.documents[*index];
        if (commit_canvas_change_dialog(app, later, id, params)) return;
        const CommandOutcome out = later.session->run_operation(id, params);
        if (out.kind == CommandOutcome::Kind::Done) later.mark_changed();
        else if (out.kind == CommandOutcome::Kind::Error) app.queue_message(out.error_message);
    };
    if (wait_for_canvas_work(app, again)) return true;
    return start_canvas_change_command(app, view, id, params);
}

bool wait_for_canvas_work(App& app, std::function<void()> again) {
    // Other work can occupy `selection_work` too, such as a Magic Wand region; the status text
    // tells them apart, and only canvas work is waited for.
    if (!app.selection_work.running() || app.selection_work.status() != kWorkingOutCanvas) return false;
    app.selection_work.defer(std::move(again));
    return true;
}

}  // namespace orvane
