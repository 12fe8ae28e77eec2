#include "canvas/move_step_job.h"

#include <system_error>
#include <thread>

#include "platform/frame_wake.h"
#include "platform/system.h"

namespace orvane {

MoveStepJob::MoveStepJob(const LayerSnapshots& snapshots, int32_t dx, int32_t dy)
    : shared_(std::make_shared<Shared>()), offset_{dx, dy} {
    shared_->snapshots = snapshots;
    auto run = [shared = shared_, dx, dy] {
        shared->moved = shifted_move_snapshots(shared->snapshots, dx, dy);
        shared->snapshots = LayerSnapshots{};
        shared->done.store(true, std::memory_order_release);
        platform::wake_frame_loop();
    };
    try {
        std::thread([run] {
            platform::set_current_thread_name("orvane-move");
            run();
        }).detach();
    } catch (const std::system_error&) {
        run();  // without a thread the frame makes it
    }
}

std::vector<std::pair<LayerId, TileMap>> MoveStepJob::take() {
    if (!done()) return {};
    return std::move(shared_->moved);
}

void drop_beside_frames(std::vector<std::pair<LayerId, TileMap>> layers) {
    auto held = std::make_shared<std::vector<std::pair<LayerId, TileMap>>>(std::move(layers));
    try {
        std::thread([held = std::move(held)]() mutable { held.reset(); }).detach();
    } catch (const std::system_error&) {
        // Dropped here with `held`.
    }
}

}  // namespace orvane
