/*
 * Runs one size estimate on another thread and hands its result over once. Both start methods wrap
 * their work in a closure for launch, which shares a small mutex-guarded slot with the thread;
 * take empties that slot from the frame's side.
 */
#include "dialogs/jpeg_estimate_work.h"

#include <functional>
#include <mutex>
#include <utility>

namespace orvane {

// Owned by the thread and the JpegEstimateWork together, so a result can still be stored after the
// dialog is gone.
struct JpegEstimateWork::Shared {
    std::mutex mutex;
    std::optional<JpegEstimate> done;
};

namespace {

JpegEstimate estimate_from(std::shared_ptr<const JpegPreparedImage> prepared, JpegEstimateKey key) {
    JpegEstimate out{key, std::move(prepared)};
    // Reads the sample through `out`, because the parameter has just been moved from.
    out.bytes = estimate_jpeg_size(*out.prepared, key.quality, key.mode, key.scans);
    return out;
}

}  // namespace

void JpegEstimateWork::start(Document doc, JpegEstimateKey key, EndingThreads& ending) {
    // std::function needs a copyable closure; the shared pointer gives that without copying the
    // document.
    auto held = std::make_shared<Document>(std::move(doc));
    launch(
        [held, key]() mutable {
            auto prepared = std::make_shared<const JpegPreparedImage>(prepare_jpeg_export(*held));
            held.reset();  // the sample is all the later estimates need
            return estimate_from(std::move(prepared), key);
        },
        ending);
}

void JpegEstimateWork::start(std::shared_ptr<const JpegPreparedImage> prepared, JpegEstimateKey key,
                             EndingThreads& ending) {
    launch([prepared = std::move(prepared), key] { return estimate_from(prepared, key); }, ending);
}

void JpegEstimateWork::launch(std::function<JpegEstimate()> work, EndingThreads& ending) {
    auto shared = std::make_shared<Shared>();
    // A later start replaces the slot, so an older thread would write where nobody looks.
    shared_ = shared;
    ending.start([shared, work = std::move(work)]() mutable {
        // Worked out before locking, so take never waits for an estimate.
        JpegEstimate made = work();
        work = nullptr;  // what it held is let go here, not by whoever drops the closure
        const std::lock_guard lock(shared->mutex);
        shared->done = std::move(made);
    });
}

std::optional<JpegEstimate> JpegEstimateWork::take() {
    if (!shared_) return std::nullopt;
    std::optional<JpegEstimate> done;
    {
        const std::lock_guard lock(shared_->mutex);
        done = std::move(shared_->done);
    }
    // Only here does running() turn false: a finished estimate still counts as running until it is
    // taken.
    if (done) shared_.reset();
    return done;
}

}  // namespace orvane
