#include "dialogs/gallery_pane_render.h"

#include <system_error>
#include <thread>
#include <utility>

#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

void GalleryPaneRender::start(PaneRender render) {
    job_ = std::make_shared<Job>();
    job_->render = std::move(render);
    const auto work = [](const std::shared_ptr<Job>& job) {
        make_pane_render(job->render);
        {
            const std::lock_guard lock(job->mutex);
            job->done.store(true, std::memory_order_release);
        }
        job->finished.notify_all();
        platform::wake_frame_loop();
    };
    try {
        // The job keeps the document's copy and its picture alive for as long as it runs.
        std::thread([job = job_, work] {
            platform::set_current_thread_name("orvane-pane");
            work(job);
        }).detach();
    } catch (const std::system_error&) {
        work(job_);  // without a thread the picture is made here
    }
}

void GalleryPaneRender::wait_for_job() {
    std::unique_lock lock(job_->mutex);
    job_->finished.wait(lock, [&] { return job_->done.load(std::memory_order_acquire); });
}

bool GalleryPaneRender::step(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                             const std::shared_ptr<platform::TextureHost>& textures, bool wait) {
    if (std::optional<PaneRender> due = pane_render_due(pane, session, change_counter, busy()))
        next_ = std::move(due);
    for (;;) {
        if (job_) {
            if (wait) wait_for_job();
            if (!job_->done.load(std::memory_order_acquire)) return true;
            // A newer picture waits: this one is out of date before it shows.
            if (!next_) show_pane_render(pane, job_->render, textures);
            job_.reset();
        }
        if (!next_) return false;
        PaneRender render = std::move(*next_);
        next_.reset();
        if (!render.document) {
            show_pane_render(pane, render, textures);  // its pixels came made
            return false;
        }
        start(std::move(render));
        if (!wait) return true;
    }
}

}  // namespace orvane
