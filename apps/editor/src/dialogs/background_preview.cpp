#include "dialogs/background_preview.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "base/ending_threads.h"
#include "base/freed_memory.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

struct BackgroundPreview::Job {
    explicit Job(Work w) : work(std::move(w)) {}
    Work work;
    std::optional<Result<TileMap>> result;
    std::shared_ptr<PreviewTexels> texels;
    double seconds = 0;
    std::atomic<bool> done{false};
    // The pixels' walks check it and end early: raised by newer values once the pixels are
    // under way, and by Cancel.
    std::atomic<bool> stop{false};
    // The first picture's walks check this one, raised by Cancel alone: a newer value lets
    // the picture in flight end and show, or a drag slower to work out than its values come
    // would never show anything.
    std::atomic<bool> halt{false};
    std::atomic<bool> superseded{false};  // newer values wait: the pixels are not worked out
    std::atomic<bool> pixels_begun{false};
    std::shared_ptr<PreviewTexels> first;  // set before first_ready
    std::atomic<bool> first_ready{false};
    bool first_taken = false;
    std::atomic<bool> abandoned{false};  // nobody takes it: its runner lets its pixels go
    std::thread runner;
};

void BackgroundPreview::keep_until_ended(std::shared_ptr<Job> job, std::shared_ptr<tbb::task_arena> arena) {
    std::thread runner = std::move(job->runner);
    const std::shared_ptr<const std::atomic<bool>> ended(job, &job->done);
    process_ending_threads().adopt(std::move(runner), ended, std::move(arena));
}

BackgroundPreview::BackgroundPreview() : arena_(std::make_shared<tbb::task_arena>()) {}

BackgroundPreview::~BackgroundPreview() { clear(); }

void BackgroundPreview::let_go(TileMap pixels) {
    if (pixels.empty()) return;
    process_ending_threads().join_ended();
    // Kept with the stopped updates until it has ended, so that a dialog closing meanwhile
    // does not wait for the pixels to go; the memory they free is given back with the
    // last dialog's, when this ends after it.
    process_ending_threads().start([doomed = std::move(pixels), hold = FreedMemoryHold()]() mutable {
        platform::set_current_thread_name("orvane-release");
        doomed = TileMap{};
        hold.release();
    });
}

void BackgroundPreview::start(Work work, std::unique_ptr<Job> retired) {
    job_ = std::make_unique<Job>(std::move(work));
    Job* job = job_.get();
    tbb::task_arena* arena = arena_.get();
    // A thread of its own leads the work in the preview's arena: the pool's workers join
    // it, and it also runs where the pool has no worker to spare (one processor).
    job->runner = std::thread([job, arena, old = std::move(retired), hold = FreedMemoryHold()]() mutable {
        platform::set_current_thread_name("orvane-preview");
        // The dropped update's pixels (a whole layer's tiles) are let go here, not in a frame.
        old.reset();
        const auto t0 = std::chrono::steady_clock::now();
        arena->execute([job] {
            if (job->work.first) {
                const CancelScope first_scope(job->halt);
                Result<std::shared_ptr<PreviewTexels>> first = job->work.first();
                if (first.ok() && first.value() && !stop_raised()) {
                    job->first = std::move(first).value();
                    job->first_ready.store(true, std::memory_order_release);
                    platform::wake_frame_loop();
                }
            }
            // Values newer than these wait: their pixels would be out of date before they
            // show, so they are not begun (paired with supersede's order of the two flags).
            job->pixels_begun.store(true);
            if (job->superseded.load()) {
                job->result.emplace(CoreError::stopped());
                return;
            }
            const CancelScope scope(job->stop);
            if (!job->work.stream) {
                job->result.emplace(job->work.pixels.compute());
                return;
            }
            Result<std::shared_ptr<PreviewTexels>> texels = job->work.stream();
            if (!texels.ok()) {
                job->result.emplace(texels.error());
                return;
            }
            job->texels = std::move(texels).value();
            job->result.emplace(TileMap{});
        });
        job->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (job->abandoned.load(std::memory_order_acquire)) {
            job->result.reset();
            job->texels.reset();
            job->first.reset();
            job->work = Work{};
        }
        // What the work freed is given back here when no dialog is left to want it.
        hold.release();
        job->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
}

void BackgroundPreview::wait_for_job() {
    if (job_->runner.joinable()) job_->runner.join();
}

void BackgroundPreview::submit(DetachedPreview work) { submit_work(Work{std::move(work), nullptr, nullptr}); }

void BackgroundPreview::submit(DetachedPreview work, std::function<Result<std::shared_ptr<PreviewTexels>>()> first) {
    submit_work(Work{std::move(work), nullptr, std::move(first)});
}

void BackgroundPreview::submit(LayerId layer, std::function<Result<std::shared_ptr<PreviewTexels>>()> stream,
                               std::function<Result<std::shared_ptr<PreviewTexels>>()> first) {
    submit_work(Work{DetachedPreview{layer, nullptr}, std::move(stream), std::move(first)});
}

std::shared_ptr<PreviewTexels> BackgroundPreview::take_first() {
    if (job_ && !job_->first_taken && job_->first_ready.load(std::memory_order_acquire)) {
        job_->first_taken = true;
        first_left_.reset();
        return std::move(job_->first);
    }
    return std::move(first_left_);
}

void BackgroundPreview::supersede(Job& job) {
    job.superseded.store(true);
    if (job.pixels_begun.load()) job.stop.store(true, std::memory_order_relaxed);
}

void BackgroundPreview::submit_work(Work work) {
    process_ending_threads().join_ended();
    if (!job_) {
        start(std::move(work));
        return;
    }
    // Only the newest values wait: the ones they replace are never worked out.
    next_ = std::move(work);
    // The update in flight is dropped once it ends: its pixels are stopped or never begun.
    supersede(*job_);
}

void BackgroundPreview::stop_in_flight() {
    if (job_) supersede(*job_);
}

std::optional<FinishedPreview> BackgroundPreview::take(bool wait) {
    process_ending_threads().join_ended();
    for (;;) {
        if (!job_) {
            if (!next_) return std::nullopt;
            start(std::move(*next_));
            next_.reset();
        }
        if (!wait && !job_->done.load(std::memory_order_acquire)) return std::nullopt;
        wait_for_job();
        std::unique_ptr<Job> finished = std::move(job_);
        if (finished->first_ready.load(std::memory_order_acquire) && !finished->first_taken)
            first_left_ = std::move(finished->first);
        if (next_) {
            // Newer values wait: these pixels are out of date before they show.
            start(std::move(*next_), std::move(finished));
            next_.reset();
            if (!wait) return std::nullopt;
            continue;
        }
        first_left_.reset();  // the pixels follow
        // Stopped work is never shown, not even as a failure.
        if (!finished->result->ok() && finished->result->error().is_stopped()) return std::nullopt;
        return FinishedPreview{finished->work.pixels.layer, std::move(*finished->result), std::move(finished->texels),
                               finished->seconds};
    }
}

void BackgroundPreview::abandon() {
    next_.reset();
    first_left_.reset();
    process_ending_threads().join_ended();
    if (!job_) return;
    job_->halt.store(true, std::memory_order_relaxed);
    job_->stop.store(true, std::memory_order_relaxed);
    job_->abandoned.store(true, std::memory_order_release);
    if (job_->done.load(std::memory_order_acquire)) {
        // Finished but never shown: its pixels go off the frame too.
        wait_for_job();
        if (job_->result && job_->result->ok()) let_go(std::move(*job_->result).value());
        job_.reset();
        return;
    }
    // Its runner uses the job and the arena: both are kept until it is joined.
    keep_until_ended(std::shared_ptr<Job>(std::move(job_)), arena_);
}

void BackgroundPreview::clear() {
    next_.reset();
    first_left_.reset();
    if (!job_) return;
    job_->halt.store(true, std::memory_order_relaxed);
    job_->stop.store(true, std::memory_order_relaxed);
    wait_for_job();
    job_.reset();
}

}  // namespace orvane
