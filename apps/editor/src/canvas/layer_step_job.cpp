/*
 * Runs a make function on a thread of its own and passes the result back through a Shared block
 * that the job and the thread both own, so either may let go first. The frame polls done() or
 * calls wait(), then takes the layers and shows them.
 */
#include "canvas/layer_step_job.h"

#include <chrono>
#include <thread>

#include "base/ending_threads.h"
#include "image/live_transform.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

LayerStepJob::LayerStepJob(const LayerSnapshots& snapshots, Make make, const char* thread_name)
    : shared_(std::make_shared<Shared>()) {
    shared_->snapshots = snapshots;
    // Kept by the process's keeper until it has ended (without a thread the frame makes it).
    process_ending_threads().start([shared = shared_, make = std::move(make), thread_name] {
        platform::set_current_thread_name(thread_name);
        shared->made = make(shared->snapshots);
        // Emptied before done is set, so that the frame taking the layers is not left to release
        // the snapshots.
        shared->snapshots = LayerSnapshots{};
        // Release pairs with the acquire in done(): a frame that sees true also sees made fully
        // written, without a lock.
        shared->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
}

void LayerStepJob::wait() const {
    while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

Result<MadeLayers> LayerStepJob::take() {
    if (!done()) return MadeLayers{};
    // Leaves an empty set behind, which a second take returns.
    return std::exchange(shared_->made, MadeLayers{});
}

void drop_beside_frames(MadeLayers layers) {
    if (layers.empty()) return;
    process_ending_threads().start([held = std::move(layers)]() mutable { held.clear(); });
}

bool show_made_layers(EditSession& session, MadeLayers layers) {
    const bool shown = show_live_transform_layers(session, layers).ok();
    drop_beside_frames(std::move(layers));
    return shown;
}

}  // namespace orvane
