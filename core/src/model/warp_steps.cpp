/*
 * Turns warped layers into undo commands, picking the kind of each command by whether the document
 * holds a smart object on that layer.
 */
#include "model/warp_steps.h"

#include "model/smart_object.h"
#include "model/undo_steps_pixels.h"

namespace orvane {

std::vector<UndoCommandPtr> warp_steps_for_warped(const Document& doc, std::vector<std::pair<LayerId, TileMap>> warped) {
    std::vector<UndoCommandPtr> steps;
    steps.reserve(warped.size());
    for (auto& [id, tiles] : warped) {
        const Layer* layer = doc.find_layer(id);
        // An id that is not found takes the else branch too.
        if (layer && layer->smart)
            steps.push_back(std::make_unique<PixelStep>(id, nullptr, std::move(tiles), "Warp"));
        else
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(tiles), "Warp"));
    }
    return steps;
}

}  // namespace orvane
