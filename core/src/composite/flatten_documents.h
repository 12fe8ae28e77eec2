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

// The visible layers over the canvas as whole tiles of the canvas grid, for layer
// content that replaces layers: a tile is kept when one of its composite pixels has an
// alpha that is nonzero in 8 bits (at least 1/510); a kept tile holds the composite's
// floats for all its canvas pixels and zeros beyond the canvas. No other tile is stored.
TileMap flatten_document_to_kept_tiles(const Document& doc);

// The visible layers over the canvas cut into tiles band by band, exactly as
// dense_buffer_to_tiles cuts one composite of the whole canvas (colours of transparent
// pixels kept inside a stored tile, tiles without any alpha dropped).
TileMap flatten_document_to_dense_tiles(const Document& doc);

// One flattened map per document, in order.
std::vector<TileMap> flatten_documents_to_tile_maps(const std::vector<const Document*>& docs);

}  // namespace orvane
