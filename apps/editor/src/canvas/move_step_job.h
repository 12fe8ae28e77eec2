#pragma once
// A Move drag's next offset made beside the frames: a layer no texture can stand in for
// (styled, masked, under other shown layers) is shifted whole from its snapshot at each new
// offset (canvas/layer_step_job.h).
#include <array>
#include <cstdint>

#include "canvas/layer_step_job.h"

namespace orvane {

class MoveStepJob {
public:
    MoveStepJob(const LayerSnapshots& snapshots, int32_t dx, int32_t dy);
    bool done() const { return job_.done(); }
    std::array<int32_t, 2> offset() const { return offset_; }
    // The shifted layers, once done (show_shifted_move shows them).
    MadeLayers take();

private:
    LayerStepJob job_;
    std::array<int32_t, 2> offset_;
};

}  // namespace orvane
