#include "canvas/drag_picture_job.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "base/ending_threads.h"
#include "canvas/display_textures.h"
#include "canvas/reduced_layers.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

namespace {

// A picture that takes longer than this lags the pointer by more than a frame of a 10 fps
// window: the next ones are made a level further (a quarter of the work), up to two levels
// past the canvas's.
constexpr double kPictureSeconds = 0.08;
constexpr uint8_t kFurtherLevels = 2;

// Its own arena, whose work the pool's threads take before other work beside the frames (the
// layers' exact shift or warp, a reduction ahead): the picture is what the pointer waits for.
// A frame waiting for its own pool work never takes up a part of it.
tbb::task_arena& drag_arena() {
    static tbb::task_arena* arena =
        new tbb::task_arena(tbb::task_arena::automatic, 1, tbb::task_arena::priority::high);
    return *arena;
}

}  // namespace

struct DragPictureFollow::Job {
    DragPlace place;
    std::shared_ptr<const DragPicture> picture;  // made by the first job, or made coarser
    bool coarser = false;                        // the picture made a level further first
    double seconds = 0;                          // the picture's own time
    Result<std::shared_ptr<PreviewTexels>> made = std::shared_ptr<PreviewTexels>{};
    std::atomic<bool> done{false};
};

std::unique_ptr<DragPictureFollow> DragPictureFollow::begin(DocView& view, const Document& doc, LayerId layer,
                                                            const Rect& box) {
    if (!view.reduced_layers || doc.selection || view.view_channel != 0 || view.overlay_channel || view.proof_colors ||
        view.gamut_warning || doc.quick_mask)
        return nullptr;
    const uint8_t level = view.texture_size == std::array<uint32_t, 2>{doc.width, doc.height} ? view.texture_level
                                                                                             : texture_level_for_zoom(view.zoom);
    if (level == 0) return nullptr;
    std::optional<Document> reduced = view.reduced_layers->kept_document_at(doc, level);
    if (!reduced) return nullptr;
    const auto root = std::find_if(reduced->layers.begin(), reduced->layers.end(), [&](const Layer& l) { return l.id == layer; });
    if (root == reduced->layers.end() || !root->tiles() || root->props.clipped) return nullptr;
    std::unique_ptr<DragPictureFollow> out(new DragPictureFollow);
    out->reduced_ = std::move(*reduced);
    out->layer_ = layer;
    out->box_ = box;
    out->level_ = level;
    out->size_ = {doc.width, doc.height};
    return out;
}

DragPictureFollow::~DragPictureFollow() = default;

void DragPictureFollow::start(const DragPlace& place) {
    auto job = std::make_shared<Job>();
    job->place = place;
    job->picture = picture_;
    job->coarser = picture_ && slow_ && picture_->level() < picture_->shown_level() + kFurtherLevels;
    std::optional<Document> first;
    if (!picture_) first = std::move(reduced_);
    // Kept by the process's keeper until it has ended; a job let go drops what it made there.
    process_ending_threads().start([job, first = std::move(first), layer = layer_, box = box_, level = level_,
                                    size = size_]() mutable {
        platform::set_current_thread_name("orvane-drag");
        drag_arena().execute([&] {
            if (!job->picture) {
                std::optional<DragPicture> made = DragPicture::make(std::move(*first), layer, box, level, size);
                if (!made) {
                    job->made = CoreError::message("the drag's layers do not reduce to the level");
                    return;
                }
                job->picture = std::make_shared<const DragPicture>(std::move(*made));
            }
            if (job->coarser)
                if (std::optional<DragPicture> further = job->picture->coarser())
                    job->picture = std::make_shared<const DragPicture>(std::move(*further));
            const double start = platform::monotonic_seconds();
            job->made = job->picture->picture(job->place);
            job->seconds = platform::monotonic_seconds() - start;
        });
        job->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
    job_ = std::move(job);
}

bool DragPictureFollow::follow(DocView& view, const DragPlace& place) {
    if (job_ && job_->done.load(std::memory_order_acquire)) {
        const std::shared_ptr<Job> done = std::exchange(job_, nullptr);
        picture_ = done->picture;
        slow_ = done->seconds > kPictureSeconds;
        if (done->made.ok() && *done->made) {
            texels_ = *done->made;
            show_preview_texels(view, std::move(*done->made));
            shown_ = done->place;
        } else {
            failed_ = true;
        }
    }
    if (!job_ && !failed_ && !(shown_ && same_drag_place(*shown_, place))) start(place);
    return job_ != nullptr;
}

void DragPictureFollow::show_now(DocView& view, const DragPlace& place) {
    while (follow(view, place)) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool DragPictureFollow::shown_on(const DocView& view) const {
    const std::shared_ptr<const PreviewTexels> shown = texels_.lock();
    return shown && view.preview_texels == shown;
}

void DragPictureFollow::end(DocView& view) {
    job_.reset();
    if (shown_on(view)) drop_preview_texels(view);
    texels_.reset();
    shown_.reset();
}

}  // namespace orvane
