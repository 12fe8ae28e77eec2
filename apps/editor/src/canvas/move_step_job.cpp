/*
 * Shifts layer snapshots by one offset on a LayerStepJob thread and keeps that offset beside the
 * job.
 */
#include "canvas/move_step_job.h"

namespace orvane {

MoveStepJob::MoveStepJob(const LayerSnapshots& snapshots, int32_t dx, int32_t dy)
    : job_(
          snapshots,
          [dx, dy](const LayerSnapshots& held) -> Result<MadeLayers> { return shifted_move_snapshots(held, dx, dy); },
          "orvane-move"),
      offset_{dx, dy} {}

MadeLayers MoveStepJob::take() {
    Result<MadeLayers> made = job_.take();
    // A failed shift comes back as an empty set, its error dropped.
    return made.ok() ? std::move(*made) : MadeLayers{};
}

}  // namespace orvane
