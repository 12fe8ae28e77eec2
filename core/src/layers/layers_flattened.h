#pragma once
// Several layers of a document composited into the pixels of one raster layer, a band
// of rows at a time (no image of the whole canvas is held): the pixels that Merge Down,
// Merge Layers, Merge Visible, Stamp Visible and Flatten Image put into one layer.
#include <vector>

#include "base/layer_id.h"
#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// The listed layers (each made visible, in tree order whatever the order of the ids)
// composited over the canvas; only tiles with content that survives 8 bits are stored.
TileMap render_layers_to_raster(const Document& doc, const std::vector<LayerId>& ids);

}  // namespace orvane
