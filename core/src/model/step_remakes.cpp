#include "model/step_remakes.h"

#include <algorithm>
#include <utility>

#include "model/edit_session.h"

namespace orvane {

int64_t StepRemakes::pixels() const {
    int64_t total = 0;
    for (const Layer& l : layers) total += int64_t(l.source.tile_count()) * kTileSize * kTileSize;
    return total;
}

StepRemakes plan_step_remakes(const EditSession& session, bool undoing) {
    StepRemakes work;
    work.undoing = undoing;
    const UndoEntry* entry = undoing ? session.history.newest_undo() : session.history.newest_redo();
    if (!entry) return work;
    work.serial = entry->serial;
    std::vector<LayerRemake> remakes = entry->step->remakes(undoing);
    std::vector<LayerId> seen;
    for (size_t k = 0; k < remakes.size(); ++k) {
        const LayerId id = remakes[k].id;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        Result<const TileMap*> tiles = session.document.layer_tiles(id);
        if (!tiles.ok()) continue;
        // The layer's revision is fixed before the copy shares it.
        const uint64_t from = (*tiles)->revision();
        work.layers.push_back(StepRemakes::Layer{k, id, from, **tiles, std::move(remakes[k].make), TileMap{}});
    }
    return work;
}

void make_step_remakes(StepRemakes& work) {
    for (StepRemakes::Layer& l : work.layers) l.made = l.make(l.source);
}

bool hand_step_remakes(EditSession& session, StepRemakes& work) {
    UndoEntry* entry = work.undoing ? session.history.newest_undo() : session.history.newest_redo();
    if (!entry || entry->serial != work.serial) return false;
    for (StepRemakes::Layer& l : work.layers)
        entry->step->take_remade(work.undoing, l.index, l.from, std::exchange(l.made, TileMap{}));
    return true;
}

}  // namespace orvane
