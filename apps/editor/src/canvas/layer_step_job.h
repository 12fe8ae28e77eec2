#pragma once
// A live edit's next layers made beside the frames from their snapshots: a Move drag's next
// offset of a layer no texture can stand in for, a large Free Transform's next box. On a
// 24-megapixel layer either is beyond a frame's share; the window keeps showing the last
// one made until the next is ready, then shows it whole.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/result.h"
#include "image/layer_transform.h"
#include "model/edit_session.h"

namespace orvane {

using MadeLayers = std::vector<std::pair<LayerId, TileMap>>;

class LayerStepJob {
public:
    using Make = std::function<Result<MadeLayers>(const LayerSnapshots&)>;
    // Starts `make` on copies of `snapshots` (sharing their tiles) on a thread of its own
    // named `thread_name`, kept by the process's keeper (base/ending_threads.h) until it has
    // ended; a job let go unfinished ends there and drops what it made.
    LayerStepJob(const LayerSnapshots& snapshots, Make make, const char* thread_name);
    bool done() const { return shared_->done.load(std::memory_order_acquire); }
    // Waits for the rest of the work (never longer than doing it in the frame).
    void wait() const;
    // The made layers (or why none were made), once done.
    Result<MadeLayers> take();

private:
    struct Shared {
        LayerSnapshots snapshots;
        Result<MadeLayers> made = MadeLayers{};
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Shared> shared_;
};

// Lets go of layers' tiles on a thread of their own, kept by the process's keeper until it
// has ended (at once without one).
void drop_beside_frames(MadeLayers layers);

// Shows made layers in place of the live transform's layers (image/live_transform.h), what
// they showed let go beside the frames; false, nothing shown, once the transform has ended.
bool show_made_layers(EditSession& session, MadeLayers layers);

}  // namespace orvane
