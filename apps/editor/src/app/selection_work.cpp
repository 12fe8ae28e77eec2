/*
 * Runs slow work part by part on one thread and hands the results to the frame one at a time.
 * `begin` makes a Job and its thread, `add` queues parts, `close` marks the end, and the frame
 * calls `take` until a result comes back marked last. The thread shares ownership of the Job,
 * whose mutex guards the queues and the flags that tell when the work ends. Dropped work is set
 * aside in `dropped_` with its thread, so new work can begin while the old thread is still ending.
 */
#include "app/selection_work.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/cancel_flag.h"
#include "base/work_progress.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

// The fields from `view_id` to `then` are never read by the thread, so they need no lock. The
// queues, `parts_added` and the three plain flags go under `m` while a thread runs.
struct SelectionWork::Job {
    uint64_t view_id = 0, edit_count = 0;
    std::string label, status, dropped_note;
    std::function<void()> then;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};  // the thread has ended
    std::atomic<uint32_t> part_progress{0};
    std::atomic<uint64_t> parts_done{0};

    std::mutex m;
    std::condition_variable more;
    std::deque<WorkPart> waiting;        // parts not yet begun, in order
    std::deque<Result<WorkCommit>> out;  // results not yet taken, in order
    uint64_t parts_added = 0;
    bool closed = false;
    bool last_out = false;  // the last part's result is in `out`
    bool ended = false;     // the thread takes no more parts
};

namespace {

// Its own arena: a frame waiting for its own pool work never takes up a part of it.
tbb::task_arena& selection_arena() {
    // Never deleted, so there is no teardown at exit to be ordered against other statics.
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

}  // namespace

// The job's thread: its parts in order until it is closed and empty, or stopped.
void SelectionWork::run_parts(const std::shared_ptr<Job>& job) {
    for (;;) {
        WorkPart part;
        {
            std::unique_lock lock(job->m);
            job->more.wait(lock, [&] { return !job->waiting.empty() || job->closed || job->stop.load(); });
            // Closing lets the queue run empty first, while a stop ends the thread with parts
            // still waiting. `ended` is set under the lock so that `reopen` knows for sure whether
            // a part added next would still be run.
            if (job->stop.load() || job->waiting.empty()) {
                job->ended = true;
                break;
            }
            part = std::move(job->waiting.front());
            job->waiting.pop_front();
        }
        job->part_progress.store(0, std::memory_order_relaxed);
        Result<WorkCommit> result = CoreError::stopped();
        // `execute` returns only after the part has run, so the captured references stay valid.
        // The mutex is free meanwhile, and `add` can queue more parts.
        selection_arena().execute([&] {
            const CancelScope scope(job->stop);
            const ProgressScope progress(job->part_progress);
            result = part();
        });
        {
            // The result, the count and `last_out` change under one lock, so `close` sees all of
            // them or none. If `close` came while this part ran, setting `last_out` was left to
            // this place.
            const std::lock_guard lock(job->m);
            job->out.push_back(std::move(result));
            job->parts_done.fetch_add(1, std::memory_order_relaxed);
            if (job->closed && job->waiting.empty()) job->last_out = true;
        }
        platform::wake_frame_loop();
    }
    job->done.store(true, std::memory_order_release);
    platform::wake_frame_loop();
}

SelectionWork::~SelectionWork() {
    // This moves the job under way into `dropped_`, so the loop below waits for it along with
    // those dropped earlier.
    drop();
    for (auto& [job, thread] : dropped_)
        if (thread.joinable()) thread.join();
}

void SelectionWork::begin(uint64_t view_id, uint64_t edit_count, std::string label, std::string status) {
    // `drop_job` is called here and not `drop`, so deferred things survive the change of work.
    // What is set by `set_put_back`, `set_then` or `set_dropped_note` belongs to one piece of work
    // and has to be set after this call.
    put_back_ = nullptr;
    drop_job();
    join_finished();
    auto job = std::make_shared<Job>();
    job->view_id = view_id;
    job->edit_count = edit_count;
    job->label = std::move(label);
    job->status = std::move(status);
    job_ = job;
    try {
        // Captures the Job and not `this`: the thread keeps its data alive even after the job is
        // dropped.
        runner_ = std::thread([job] {
            platform::set_current_thread_name("orvane-select");
            run_parts(job);
        });
    } catch (const std::system_error&) {
        // Without a thread each part is worked out as it comes (`add`).
    }
}

void SelectionWork::add(WorkPart part) {
    if (!job_) return;
    if (!runner_.joinable()) {
        // No thread: the part runs here, and its result waits for the frame as any other.
        if (job_->closed) return;
        Result<WorkCommit> result = part();
        const std::lock_guard lock(job_->m);
        job_->out.push_back(std::move(result));
        ++job_->parts_added;
        job_->parts_done.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        const std::lock_guard lock(job_->m);
        if (job_->closed) return;
        job_->waiting.push_back(std::move(part));
        ++job_->parts_added;
    }
    job_->more.notify_one();
}

void SelectionWork::close() {
    if (!job_) return;
    {
        const std::lock_guard lock(job_->m);
        job_->closed = true;
        // An empty queue is not enough, as a part may still be running: with 3 added and 2 done
        // the thread sets `last_out` when the third ends. With none added, 0 equals 0 and the work
        // is over at once.
        if (job_->waiting.empty() && job_->parts_done.load() == job_->parts_added) job_->last_out = true;
    }
    job_->more.notify_one();
}

bool SelectionWork::reopen(uint64_t view_id, const std::string& label) {
    if (!job_ || !runner_.joinable() || job_->view_id != view_id || job_->label != label) return false;
    // The lock keeps the thread from ending between the check and the change. `last_out` has to be
    // withdrawn too, or `take` would hand out a waiting result as the last and join a thread that
    // still waits for parts.
    const std::lock_guard lock(job_->m);
    if (job_->ended) return false;
    job_->closed = false;
    job_->last_out = false;
    return true;
}

void SelectionWork::applied(uint64_t edit_count) {
    if (job_) job_->edit_count = edit_count;
}

void SelectionWork::set_put_back(WorkCommit put_back) { put_back_ = std::move(put_back); }

void SelectionWork::set_dropped_note(std::string key) {
    if (job_) job_->dropped_note = std::move(key);
}

void SelectionWork::set_then(std::function<void()> then) {
    if (job_) job_->then = std::move(then);
}

void SelectionWork::defer(std::function<void()> next) { deferred_.push_back(std::move(next)); }

std::function<void()> SelectionWork::take_deferred() {
    // Hands out one thing at a time: if it begins new work, the rest wait until that is over.
    if (job_ || deferred_.empty()) return nullptr;
    std::function<void()> next = std::move(deferred_.front());
    deferred_.pop_front();
    return next;
}

void SelectionWork::start(uint64_t view_id, uint64_t edit_count, std::string label, WorkPart work,
                          std::string status) {
    begin(view_id, edit_count, std::move(label), std::move(status));
    add(std::move(work));
    close();
}

void SelectionWork::start(uint64_t view_id, uint64_t edit_count, std::string label, SelectionStepWork work) {
    start(view_id, edit_count, std::move(label), [work = std::move(work)]() -> Result<WorkCommit> {
        Result<std::unique_ptr<SetSelection>> step = work();
        ORVANE_TRY(step);
        // `std::function` needs a copyable target and a `unique_ptr` is not one, so the step sits
        // behind a shared pointer. The commit moves it out and so can be run only once.
        auto held = std::make_shared<std::unique_ptr<SetSelection>>(std::move(*step));
        return WorkCommit([held](EditSession& session) { return session.execute_selection_step(std::move(*held)); });
    });
}

bool SelectionWork::open() const {
    if (!job_) return false;
    const std::lock_guard lock(job_->m);
    return !job_->closed;
}

const std::string& SelectionWork::label() const {
    static const std::string none;
    // The reference points into the Job; copy the text if it must outlast a `take` or `drop`.
    return job_ ? job_->label : none;
}

const std::string& SelectionWork::status() const {
    static const std::string none;
    return job_ ? job_->status : none;
}

uint64_t SelectionWork::view_id() const { return job_ ? job_->view_id : 0; }

std::optional<double> SelectionWork::progress() const {
    if (!job_) return std::nullopt;
    uint64_t added = 0;
    {
        const std::lock_guard lock(job_->m);
        added = job_->parts_added;
    }
    const uint64_t done = job_->parts_done.load(std::memory_order_relaxed);
    if (added == 0) return 0.0;
    if (done >= added) return 1.0;
    // A part whose walk is done still has its result to make: never the whole before it ends.
    const double part = double(job_->part_progress.load(std::memory_order_relaxed)) / double(kProgressWhole);
    return (double(done) + std::min(part, 0.99)) / double(added);
}

std::optional<FinishedSelection> SelectionWork::take() {
    join_finished();
    if (!job_) return std::nullopt;
    FinishedSelection out;
    {
        const std::lock_guard lock(job_->m);
        if (job_->out.empty() && !job_->last_out) return std::nullopt;
        // Also reached when every result was taken before `close` came. `commit` then keeps its
        // initial stopped value.
        if (job_->out.empty()) {
            out.last = true;  // closed without a part: nothing to set
        } else {
            out.commit = std::move(job_->out.front());
            job_->out.pop_front();
            out.last = job_->out.empty() && job_->last_out;
        }
    }
    out.view_id = job_->view_id;
    out.edit_count = job_->edit_count;
    out.label = job_->label;
    out.status = job_->status;
    out.dropped_note = job_->dropped_note;
    if (out.last) out.then = job_->then;
    if (out.last) {
        // `last_out` means closed with nothing waiting, so the thread is on its way out and the
        // join is short.
        if (runner_.joinable()) runner_.join();
        job_.reset();
        put_back_ = nullptr;
    }
    return out;
}

void SelectionWork::drop() {
    put_back_ = nullptr;
    deferred_.clear();
    drop_job();
}

void SelectionWork::drop_job() {
    if (!job_) return;
    {
        // Raised under the lock, or the thread could test the flag just before, go to sleep just
        // after and miss the notification.
        const std::lock_guard lock(job_->m);
        job_->stop.store(true, std::memory_order_relaxed);
    }
    job_->more.notify_one();
    dropped_.emplace_back(std::move(job_), std::move(runner_));
    job_.reset();
    runner_ = std::thread();
}

void SelectionWork::join_finished() {
    std::erase_if(dropped_, [](auto& entry) {
        // A thread that has not ended is left for a later call, so a frame does not stall on it.
        // Entries that never had a thread go at once.
        if (entry.second.joinable() && !entry.first->done.load(std::memory_order_acquire)) return false;
        if (entry.second.joinable()) entry.second.join();
        return true;
    });
}

}  // namespace orvane
