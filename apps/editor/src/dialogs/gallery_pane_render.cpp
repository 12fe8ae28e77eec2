#include "dialogs/gallery_pane_render.h"

#include <utility>

#include "platform/frame_wake.h"

namespace orvane {

GalleryPaneRender::~GalleryPaneRender() { pool_->wait(); }

void GalleryPaneRender::start(PaneRender render) {
    job_ = std::make_shared<Job>();
    job_->render = std::move(render);
    pool_->run([job = job_] {
        make_pane_render(job->render);
        job->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
}

bool GalleryPaneRender::step(PreviewPane& pane, EditSession& session, uint64_t change_counter,
                             const std::shared_ptr<platform::TextureHost>& textures, bool wait) {
    if (std::optional<PaneRender> due = pane_render_due(pane, session, change_counter)) next_ = std::move(due);
    for (;;) {
        if (job_) {
            if (wait) pool_->wait();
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
