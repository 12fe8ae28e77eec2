#pragma once
// The per-pixel work of the next undo or redo taken out of it (a Move's shift of a whole
// 24-megapixel layer), so that a window can make it beside the frames: planned from the
// session as it is, made on any thread from tile-sharing copies of the layers, then handed
// to the step, whose undo or redo becomes an exchange of tile maps. The bytes are the
// step's own: a step takes a remake only while its layer still holds the revision it was
// made from, and works it out itself otherwise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/layer_id.h"
#include "pixels/tile_map.h"

namespace orvane {

class EditSession;

struct StepRemakes {
    struct Layer {
        size_t index = 0;   // in the step's remakes()
        LayerId id;
        uint64_t from = 0;  // the revision of `source`
        TileMap source;     // the layer's tiles when planned (shared)
        std::function<TileMap(const TileMap&)> make;
        TileMap made;
    };
    bool undoing = true;
    uint64_t serial = 0;  // the history entry planned for
    std::vector<Layer> layers;

    bool empty() const { return layers.empty(); }
    // Pixels of the tiles the work reads.
    int64_t pixels() const;
};

// The work of the next undo (`undoing`) or redo; empty when that step works nothing out per
// pixel. A layer that a remake before it in the same step works on is left to the step (its
// source would be that remake's result).
StepRemakes plan_step_remakes(const EditSession& session, bool undoing);
// Makes every remake; reads only what `work` holds, so any thread may run it.
void make_step_remakes(StepRemakes& work);
// Hands the made pixels to the step they were planned for, while it is still the one next in
// line (false, nothing handed, once another is); the sources stay in `work` (the layers' tiles
// of before, to be let go where the caller likes).
bool hand_step_remakes(EditSession& session, StepRemakes& work);

}  // namespace orvane
