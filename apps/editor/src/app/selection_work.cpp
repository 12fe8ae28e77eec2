#include "app/selection_work.h"

#include <tbb/task_arena.h>

#include <system_error>
#include <utility>

#include "base/cancel_flag.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

struct SelectionWork::Job {
    FinishedSelection out;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
};

namespace {

// Its own arena: a frame waiting for its own pool work never takes up a part of it.
tbb::task_arena& selection_arena() {
    static tbb::task_arena* arena = new tbb::task_arena;
    return *arena;
}

}  // namespace

SelectionWork::~SelectionWork() {
    drop();
    for (auto& [job, thread] : dropped_)
        if (thread.joinable()) thread.join();
}

void SelectionWork::start(uint64_t view_id, uint64_t edit_count, std::string label, SelectionStepWork work) {
    drop();
    join_finished();
    auto job = std::make_shared<Job>();
    job->out.view_id = view_id;
    job->out.edit_count = edit_count;
    job->out.label = std::move(label);
    const auto body = [job, work = std::move(work)] {
        selection_arena().execute([&] {
            const CancelScope scope(job->stop);
            job->out.step = work();
        });
        job->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    };
    job_ = job;
    try {
        runner_ = std::thread([body] {
            platform::set_current_thread_name("orvane-select");
            body();
        });
    } catch (const std::system_error&) {
        body();  // without a thread the frame works it out
    }
}

const std::string& SelectionWork::label() const {
    static const std::string none;
    return job_ ? job_->out.label : none;
}

std::optional<FinishedSelection> SelectionWork::take() {
    join_finished();
    if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
    if (runner_.joinable()) runner_.join();
    FinishedSelection out = std::move(job_->out);
    job_.reset();
    return out;
}

void SelectionWork::drop() {
    if (!job_) return;
    job_->stop.store(true, std::memory_order_relaxed);
    dropped_.emplace_back(std::move(job_), std::move(runner_));
    job_.reset();
    runner_ = std::thread();
}

void SelectionWork::join_finished() {
    std::erase_if(dropped_, [](auto& entry) {
        if (!entry.first->done.load(std::memory_order_acquire)) return false;
        if (entry.second.joinable()) entry.second.join();
        return true;
    });
}

}  // namespace orvane
