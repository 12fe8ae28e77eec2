#pragma once
// A dialog's live preview worked out on the pool beside the frames. One update runs at a
// time, led by a thread of its own in a pool arena of its own, so a frame that waits for
// its own pool work never picks up a part of it, and the update runs even where the pool
// has no worker to spare. Only the newest values wait as the next update (replacing older
// ones that waited, which are never worked out): a drag's values are skipped, not queued.
// An update may make a first picture before its pixels (the texels of the canvas's level
// over what the canvas shows, see take_first), handed over as soon as it is made. A newer
// value lets that first picture end and show (a drag whose pictures take longer than its
// values come, on a shared processor, would otherwise show nothing until it stops), and
// drops the rest: the pixels are not begun, or, when under way, their stop flag is raised
// (base/cancel_flag.h): the walks that check it (the blur passes and the band-wise Gaussian
// Blur, the shared per-pixel and tile-pair walks, the filters' stoppable row chunks) skip
// their remaining bands or tiles, and the update ends as CoreError::stopped(), which is
// never shown. A dropped update's pixels are let go on the next update's thread, not in a
// frame. A streamed update hands over what the canvas draws (canvas/preview_texels.h)
// instead of the layer's pixels.
#include <tbb/task_arena.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "base/layer_id.h"
#include "base/result.h"
#include "canvas/preview_texels.h"
#include "commands/dialog_preview.h"
#include "pixels/tile_map.h"

namespace orvane {

struct FinishedPreview {
    LayerId layer;
    Result<TileMap> pixels;  // empty for a streamed update
    std::shared_ptr<PreviewTexels> texels;  // a streamed update's
    double seconds = 0;  // the update's own work, for the frame log
};

class BackgroundPreview {
public:
    BackgroundPreview();
    ~BackgroundPreview();  // waits for the update in flight
    BackgroundPreview(const BackgroundPreview&) = delete;
    BackgroundPreview& operator=(const BackgroundPreview&) = delete;

    // The newest values' work: started now when nothing runs, else it waits.
    void submit(DetachedPreview work);
    // The same with a first picture made before the pixels, on the update's own thread.
    void submit(DetachedPreview work, std::function<Result<std::shared_ptr<PreviewTexels>>()> first);
    // The same for work that makes the canvas's texels of the layer's preview, with a first
    // picture before them when `first` is set.
    void submit(LayerId layer, std::function<Result<std::shared_ptr<PreviewTexels>>()> stream,
                std::function<Result<std::shared_ptr<PreviewTexels>>()> first = nullptr);
    // Drops the pixels of the update in flight (stopped, or never begun): newer values are
    // about to be submitted.
    void stop_in_flight();
    // The newest finished update, once; none while it is being worked out. With `wait`
    // every queued update is worked out first (windowless runs show exactly the values).
    std::optional<FinishedPreview> take(bool wait);
    // The newest first picture not handed over yet, once: the update in flight's when it is
    // made (also while newer values wait: it is newer than what the canvas shows), else that
    // of an update dropped since before its picture was taken; null otherwise.
    std::shared_ptr<PreviewTexels> take_first();
    // An update runs or waits.
    bool busy() const { return job_ != nullptr || next_.has_value(); }
    // Forgets the waiting update and waits for the one in flight, whose pixels are dropped.
    void clear();
    // The same without waiting: the update in flight, stopped, ends on its own thread
    // and is dropped there (a filter's passes between looks at the stop flag can take
    // seconds on a photo, and Cancel must not wait for them). Its thread is joined by a
    // later call of any preview's, or at exit; never detached.
    void abandon();
    // Frees pixels nobody shows any more (a whole layer's tiles) on a thread of its own,
    // not in a frame; joined once it has ended, by a later call of any preview's, or at exit.
    void let_go(TileMap pixels);

private:
    struct Job;
    // One update's work: the layer's pixels, or the texels of a streamed update.
    struct Work {
        DetachedPreview pixels;
        std::function<Result<std::shared_ptr<PreviewTexels>>()> stream;
        std::function<Result<std::shared_ptr<PreviewTexels>>()> first;
    };
    void submit_work(Work work);
    // `retired`: a finished job whose pixels are dropped, let go on the new job's thread.
    void start(Work work, std::unique_ptr<Job> retired = nullptr);
    void wait_for_job();
    // Newer values wait: the job's pixels are stopped, or never begun.
    static void supersede(Job& job);
    // An update left to end on its own thread: its thread, the job and the arena it runs in
    // go to the process's keeper, joined once the job is done (by a frame) or at the end.
    static void keep_until_ended(std::shared_ptr<Job> job, std::shared_ptr<tbb::task_arena> arena);

    std::shared_ptr<tbb::task_arena> arena_;  // shared with an abandoned update until it ends
    std::unique_ptr<Job> job_;
    std::optional<Work> next_;
    std::shared_ptr<PreviewTexels> first_left_;  // a dropped update's, not taken yet
};

}  // namespace orvane
