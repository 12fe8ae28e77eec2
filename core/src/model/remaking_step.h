#pragma once
// A step whose revert or apply works a layer's pixels out anew from what the layer holds (a
// Move's shift of the whole layer) can hand that work out: a window makes it beside the
// frames (model/step_remakes.h) and gives the result back, and the step's move is then an
// exchange of tile maps.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/layer_id.h"
#include "pixels/tile_map.h"

namespace orvane {

// The work from the layer's tiles to the tiles the step leaves: pure, so that it may run on
// another thread on a tile-sharing copy.
struct LayerRemake {
    LayerId id;
    std::function<TileMap(const TileMap&)> make;
};

class RemakingStep {
public:
    // The per-pixel work of the next revert (`undoing`) or apply, in the order it does it;
    // none when that move exchanges what the step holds.
    virtual std::vector<LayerRemake> remakes(bool undoing) const = 0;
    // Remake `index` of remakes(undoing), made from the layer's tiles of revision `from`: the
    // next revert or apply takes it instead of working it out while the layer still holds
    // that revision (the same pixels, so the same bytes), and drops it otherwise.
    virtual void take_remade(bool undoing, size_t index, uint64_t from, TileMap made) = 0;

protected:
    RemakingStep() = default;
    ~RemakingStep() = default;
};

}  // namespace orvane
