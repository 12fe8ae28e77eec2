#include "canvas/move_step_job.h"

#include "base/ending_threads.h"
#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

MoveStepJob::MoveStepJob(const LayerSnapshots& snapshots, int32_t dx, int32_t dy)
    : shared_(std::make_shared<Shared>()), offset_{dx, dy} {
    shared_->snapshots = snapshots;
    // Kept by the process's keeper until it has ended (without a thread the frame makes it).
    process_ending_threads().start([shared = shared_, dx, dy] {
        platform::set_current_thread_name("orvane-move");
        shared->moved = shifted_move_snapshots(shared->snapshots, dx, dy);
        shared->snapshots = LayerSnapshots{};
        shared->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    });
}

std::vector<std::pair<LayerId, TileMap>> MoveStepJob::take() {
    if (!done()) return {};
    return std::move(shared_->moved);
}

void drop_beside_frames(std::vector<std::pair<LayerId, TileMap>> layers) {
    if (layers.empty()) return;
    process_ending_threads().start([held = std::move(layers)]() mutable { held.clear(); });
}

}  // namespace orvane
