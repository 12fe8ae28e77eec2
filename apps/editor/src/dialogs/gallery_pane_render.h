#pragma once
// The Filter Gallery's preview pane made on the pool: the pane fits the whole document
// in, and flattening a photo takes longer than a frame. One picture is made at a time;
// a newer one waits, and the one in flight is then dropped unshown. Meanwhile the pane
// keeps the last picture it showed (none at first). A picture runs on a thread of its
// own that nobody waits for when the gallery closes: Cancel is never held up by it.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "dialogs/preview_pane.h"
#include "model/edit_session.h"
#include "platform/texture_host.h"

namespace orvane {

class GalleryPaneRender {
public:
    GalleryPaneRender() = default;
    GalleryPaneRender(const GalleryPaneRender&) = delete;
    GalleryPaneRender& operator=(const GalleryPaneRender&) = delete;

    // One step of a frame: starts the picture now due, shows a finished one (waiting for
    // it when `wait`). True while a picture is being made.
    bool step(PreviewPane& pane, EditSession& session, uint64_t change_counter,
              const std::shared_ptr<platform::TextureHost>& textures, bool wait);
    bool busy() const { return job_ != nullptr || next_.has_value(); }

private:
    struct Job {
        PaneRender render;
        std::atomic<bool> done{false};
        std::mutex mutex;
        std::condition_variable finished;
    };
    void start(PaneRender render);
    void wait_for_job();

    std::shared_ptr<Job> job_;
    std::optional<PaneRender> next_;
};

}  // namespace orvane
