/*
 * Clones the wanted layers into a throwaway document of the same canvas size and has that
 * flattened, so the source document is only read.
 */
#include "layers/layers_flattened.h"

#include <algorithm>

#include "composite/flatten_documents.h"

namespace orvane {

TileMap render_layers_to_raster(const Document& doc, const std::vector<LayerId>& ids) {
    Document flat;
    flat.name = "flatten";
    flat.width = doc.width;
    flat.height = doc.height;
    flat.bit_depth = 8;
    for (const LayerAtDepth& entry : doc.collect_layers()) {
        if (std::find(ids.begin(), ids.end(), entry.layer->id) == ids.end()) continue;
        Layer copy = entry.layer->clone();
        // Set on the clone, so a hidden layer contributes too.
        copy.props.visible = true;
        flat.layers.push_back(std::move(copy));
    }
    return flatten_document_to_kept_tiles(flat);
}

}  // namespace orvane
