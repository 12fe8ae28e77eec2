#pragma once
// Whole documents flattened into layer content, a band of rows at a time.
#include <vector>

#include "model/document.h"
#include "pixels/tile_map.h"

namespace orvane {

// Rows composited at once: one tile row, so no flatten ever holds a float image of a
// whole large canvas (30000 × 30000 pixels would be 14 GB).
inline constexpr int32_t kFlattenBandRows = kTileSize;

// The visible layers of the document over its canvas, as tiles (pixels with alpha 0
// are not written).
TileMap flatten_document_to_tile_map(const Document& doc);

// One flattened map per document, in order.
std::vector<TileMap> flatten_documents_to_tile_maps(const std::vector<const Document*>& docs);

}  // namespace orvane
