/*
 * Splits the pixel work of an undo or redo into three calls. Planning copies the layers' tile maps
 * and takes the work functions from the step, making runs those functions on the copies alone, and
 * handing gives the results back to the step. The entry's serial ties the calls together.
 */
#include "model/step_remakes.h"

#include <algorithm>
#include <utility>

#include "model/edit_session.h"
#include "model/remaking_step.h"

namespace orvane {

namespace {

// The entry undo (redo) moves next; null when that list is empty.
const UndoEntry* next_entry(const EditSession& session, bool undoing) {
    const std::vector<UndoEntry>& list = undoing ? session.history.undo_list() : session.history.redo_list();
    return list.empty() ? nullptr : &list.back();
}

}  // namespace

int64_t StepRemakes::pixels() const {
    int64_t total = 0;
    for (const Layer& l : layers) total += int64_t(l.source.tile_count()) * kTileSize * kTileSize;
    return total;
}

StepRemakes plan_step_remakes(const EditSession& session, bool undoing) {
    StepRemakes work;
    work.undoing = undoing;
    const UndoEntry* entry = next_entry(session, undoing);
    const auto* step = entry ? dynamic_cast<const RemakingStep*>(entry->step.get()) : nullptr;
    if (!step) return work;
    work.serial = entry->serial;
    std::vector<LayerRemake> remakes = step->remakes(undoing);
    std::vector<LayerId> seen;
    for (size_t k = 0; k < remakes.size(); ++k) {
        const LayerId id = remakes[k].id;
        // For remakes on layers A, B, A only indexes 0 and 1 are planned: the second A would need
        // the first one's result, which does not exist yet.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        Result<const TileMap*> tiles = session.document.layer_tiles(id);
        if (!tiles.ok()) continue;
        // The layer's revision is fixed before the copy shares it.
        const uint64_t from = (*tiles)->revision();
        // `k` counts in the step's full list, so skipped remakes leave gaps and `take_remade`
        // still meets the right one.
        work.layers.push_back(StepRemakes::Layer{k, id, from, **tiles, std::move(remakes[k].make), TileMap{}});
    }
    return work;
}

void make_step_remakes(StepRemakes& work) {
    for (StepRemakes::Layer& l : work.layers) l.made = l.make(l.source);
}

bool hand_step_remakes(EditSession& session, StepRemakes& work) {
    const UndoEntry* entry = next_entry(session, work.undoing);
    // A plan that found no step keeps serial 0, while pushed entries count from 1.
    auto* step = entry && entry->serial == work.serial ? dynamic_cast<RemakingStep*>(entry->step.get()) : nullptr;
    if (!step) return false;
    for (StepRemakes::Layer& l : work.layers)
        step->take_remade(work.undoing, l.index, l.from, std::exchange(l.made, TileMap{}));
    return true;
}

}  // namespace orvane
