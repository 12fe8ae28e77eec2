#include "model/warp_steps.h"

#include "model/smart_object.h"
#include "model/undo_steps_pixels.h"

namespace orvane {

std::vector<UndoCommandPtr> warp_steps_for_layers(const Document& doc,
                                                  const std::vector<std::pair<LayerId, TileMap>>& before,
                                                  const Rect& box, const WarpMesh& mesh) {
    std::vector<UndoCommandPtr> steps;
    steps.reserve(before.size());
    for (const auto& [id, tiles] : before) {
        TileMap warped = mesh_warp_raster(tiles, box, mesh);
        const Layer* layer = doc.find_layer(id);
        if (layer && layer->smart)
            steps.push_back(std::make_unique<PixelStep>(id, nullptr, std::move(warped), "Warp"));
        else
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(warped), "Warp"));
    }
    return steps;
}

}  // namespace orvane
