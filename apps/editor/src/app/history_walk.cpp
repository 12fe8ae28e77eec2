#include "app/history_walk.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "app/app.h"
#include "app/selection_work.h"
#include "base/ending_threads.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "model/step_remakes.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

namespace {

// The next step's work, made on a thread of its own.
struct RemakeJob {
    StepRemakes work;
    std::atomic<bool> done{false};
};

// The walk under way in a document (session tool state).
struct HistoryWalk {
    bool undoing = true;
    size_t left = 0;  // steps still to take, the one being made among them
    std::shared_ptr<RemakeJob> job;
};

EditSession* session_of(DocView& view) {
    auto* core = view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
    return core ? &core->session() : nullptr;
}

const char* step_command(bool undoing) { return undoing ? "edit.undo" : "edit.redo"; }

// Lets go of the layers' tiles of before (hundreds of megabytes on a large layer) on a thread
// of their own.
void drop_work_beside_frames(std::shared_ptr<RemakeJob> job) {
    process_ending_threads().start([held = std::move(job)]() mutable { held.reset(); });
}

// One step taken in the frame; false when the walk stops there (a failure is queued).
bool take_step(App& app, DocView& view, bool undoing) {
    const CommandOutcome out = view.session->run_command(step_command(undoing));
    if (out.kind == CommandOutcome::Kind::Error) {
        app.queue_message(out.error_message);
        return false;
    }
    return out.kind == CommandOutcome::Kind::Done;
}

// Starts the next step's work beside the frames when it is beyond a frame's share.
bool start_next_remake(App& app, EditSession& session, bool undoing, size_t count) {
    if (app.run.settings_frozen || count == 0) return false;
    StepRemakes work = plan_step_remakes(session, undoing);
    if (work.empty() || fits_frame_share(work.pixels(), 1, kFrameShareOfClick)) return false;
    auto job = std::make_shared<RemakeJob>();
    job->work = std::move(work);
    process_ending_threads().start([job] {
        platform::set_current_thread_name("orvane-history");
        make_step_remakes(job->work);
        job->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
    session.tool_state<HistoryWalk>() = HistoryWalk{undoing, count, std::move(job)};
    app.want_frame_after(0.03);
    return true;
}

// Takes the steps of the walk from `count` on, in the frame, until one goes beside the
// frames (unless `here`: all of them in the frame).
void walk_on(App& app, DocView& view, EditSession& session, bool undoing, size_t count, bool here) {
    for (; count > 0; --count) {
        if (!here && start_next_remake(app, session, undoing, count)) return;
        if (!take_step(app, view, undoing)) return;
    }
}

}  // namespace

bool start_history_walk(App& app, DocView& view, bool undoing, size_t count) {
    EditSession* session = session_of(view);
    return session && start_next_remake(app, *session, undoing, count);
}

void finish_history_walk(App& app, bool wait) {
    for (DocView& view : app.docs.documents) {
        EditSession* session = session_of(view);
        std::optional<HistoryWalk>* slot = session ? &session->tool_state<HistoryWalk>() : nullptr;
        if (!slot || !*slot) continue;
        if (!(*slot)->job->done.load(std::memory_order_acquire)) {
            if (!wait) {
                app.want_frame_after(0.03);
                continue;
            }
            // Never longer than working it out here.
            while (!(*slot)->job->done.load(std::memory_order_acquire))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        HistoryWalk walk = std::move(**slot);
        slot->reset();
        // A step recorded or moved meanwhile (not through a command, which waits) ends the
        // walk: the one it was made for is no longer next.
        const bool went_on = hand_step_remakes(*session, walk.job->work) && take_step(app, view, walk.undoing);
        // The layer's tiles of before are still shared by the work's sources: the step freed none.
        drop_work_beside_frames(std::move(walk.job));
        if (went_on) walk_on(app, view, *session, walk.undoing, walk.left - 1, wait);
        view.mark_changed();
    }
}

bool history_walk_running(const App& app) {
    for (const DocView& view : app.docs.documents) {
        const auto* core = view.session ? dynamic_cast<const CoreDocumentSession*>(view.session.get()) : nullptr;
        if (core && core->session().find_tool_state<HistoryWalk>()) return true;
    }
    return false;
}

}  // namespace orvane
