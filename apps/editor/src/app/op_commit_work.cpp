/*
 * Works out a layer run on a separate thread and hands the result over through a Job that both
 * sides share. The worker fills the Job's `out` and sets `done` last; take() looks at `done` and
 * then goes through wait(), which joins the thread and moves the result out. Dropped work keeps
 * its Job and thread in dropped_ until a later start() or take(), or the destructor, joins it.
 */
#include "app/op_commit_work.h"

#include <tbb/task_arena.h>

#include <chrono>
#include <system_error>

#include "base/cancel_flag.h"
#include "pixels/level_reduce.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

struct OpCommitWork::Job {
    FinishedOpCommit out;
    std::atomic<uint32_t> progress{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
};

namespace {

// Its own arena: a frame waiting for its own pool work never takes up a part of it.
tbb::task_arena& commit_arena() {
    // Held by pointer and never deleted, so no arena destructor runs at program exit.
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

}  // namespace

OpCommitWork::~OpCommitWork() {
    drop();
    // drop() has just moved the current thread into this list too, so one loop joins them all.
    for (auto& [job, thread] : dropped_)
        if (thread.joinable()) thread.join();
}

void OpCommitWork::start(uint64_t view_id, uint64_t edit_count, DetachedLayerRun run,
                         std::optional<CommitReduction> reduction) {
    drop();
    join_finished();
    auto job = std::make_shared<Job>();
    job->out.view_id = view_id;
    job->out.edit_count = edit_count;
    job->out.run = std::move(run);
    job->out.reduction = reduction;
    const auto body = [job, started = std::chrono::steady_clock::now()] {
        commit_arena().execute([&] {
            const CancelScope scope(job->stop);
            const ProgressScope counted(job->progress, PoolWalks::Counted);
            job->out.pixels = work_out_layer_run(job->out.run);
        });
        // A failed run has no pixels to reduce, so `reduced` stays empty then.
        if (const std::optional<CommitReduction>& r = job->out.reduction; r && job->out.pixels.ok())
            commit_arena().execute(
                [&] { job->out.reduced = reduce_tiles_to_level(job->out.pixels.value(), r->size[0], r->size[1], r->level); });
        job->out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The release store pairs with the acquire loads in take() and join_finished(): whoever
        // sees true also sees all of `out`. Nothing may write to `out` after it.
        job->done.store(true, std::memory_order_release);
        // Comes after `done` is set, so that the woken frame finds the work finished.
        platform::wake_frame_loop();
    };
    job_ = job;
    try {
        runner_ = std::thread([body] {
            platform::set_current_thread_name("orvane-commit");
            body();
        });
    } catch (const std::system_error&) {
        // start() then returns with `done` already set and runner_ not joinable, which is why
        // wait() tests joinable() first.
        body();  // without a thread the frame works it out
    }
}

const std::string& OpCommitWork::label() const {
    static const std::string none;
    return job_ ? job_->out.run.label : none;
}

double OpCommitWork::progress() const { return job_ ? double(job_->progress.load(std::memory_order_relaxed)) / double(kProgressWhole) : 0.0; }

std::optional<FinishedOpCommit> OpCommitWork::take() {
    join_finished();
    if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
    return wait();
}

std::optional<FinishedOpCommit> OpCommitWork::wait() {
    if (!job_) return std::nullopt;
    if (runner_.joinable()) runner_.join();
    FinishedOpCommit out = std::move(job_->out);
    job_.reset();
    return out;
}

void OpCommitWork::drop() {
    if (!job_) return;
    job_->stop.store(true, std::memory_order_relaxed);
    dropped_.emplace_back(std::move(job_), std::move(runner_));
    job_.reset();
    runner_ = std::thread();
}

void OpCommitWork::join_finished() {
    std::erase_if(dropped_, [](auto& entry) {
        // Unfinished work stays listed, so the join below waits only for a thread that is past its
        // work.
        if (!entry.first->done.load(std::memory_order_acquire)) return false;
        if (entry.second.joinable()) entry.second.join();
        return true;
    });
}

}  // namespace orvane
