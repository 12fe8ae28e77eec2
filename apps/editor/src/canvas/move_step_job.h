#pragma once
// A Move drag's next offset made beside the frames: a layer no texture can stand in for
// (styled, masked, under other shown layers) is shifted whole from its snapshot at each new
// offset, which on a 24-megapixel layer is beyond a frame's share. The window keeps showing
// the last offset made until the next one is ready, then shows it whole.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "image/layer_transform.h"

namespace orvane {

class MoveStepJob {
public:
    // Starts shifting copies of `snapshots` (sharing their tiles) by (dx, dy) on a thread of
    // its own, kept by the process's keeper (base/ending_threads.h) until it has ended; a job
    // let go unfinished ends there and drops what it made.
    MoveStepJob(const LayerSnapshots& snapshots, int32_t dx, int32_t dy);
    bool done() const { return shared_->done.load(std::memory_order_acquire); }
    std::array<int32_t, 2> offset() const { return offset_; }
    // The shifted layers, once done (show_shifted_move shows them).
    std::vector<std::pair<LayerId, TileMap>> take();

private:
    struct Shared {
        LayerSnapshots snapshots;
        std::vector<std::pair<LayerId, TileMap>> moved;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Shared> shared_;
    std::array<int32_t, 2> offset_;
};

// Lets go of layers' tiles on a thread of their own, kept by the process's keeper until it
// has ended (at once without one).
void drop_beside_frames(std::vector<std::pair<LayerId, TileMap>> layers);

}  // namespace orvane
