#pragma once
// The Magic Eraser: one click makes the region of similar colour around a pixel of the
// active raster layer transparent, within the selection, as one "Magic Eraser" step.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

// The erasing pass: every tile that has a tile in `weights` is visited (others stay
// shared); a pixel of weight w ≥ 1 has its alpha multiplied by `factor`, one of weight
// 0 < w < 1 gets alpha + w · (alpha · factor − alpha); colour never changes. Without
// weights every alpha is multiplied. Tiles run on the pool; the bytes do not depend on it.
TileMap magic_eraser_pixel_pass(const TileMap& tiles, const MaskTiles* weights, float factor);

// Erases the colour region seeded at (x, y) (tolerance and opacity clamped to 0 … 1): of
// the layer's own pixels, or of the flattened visible layers with `sample_all_layers`.
// A bottom raster layer named "Background" becomes "Layer 0" in the same step. Fails,
// changing nothing, with "no active layer", the group error, or "nothing to erase here"
// for a transparent pixel of the layer.
// The layer's pixels erased as magic_eraser does, read from the document (its selection
// included): a pure computation, so a copy of the document gives the same tiles.
Result<TileMap> magic_eraser_tiles(const Document& document, LayerId layer, int32_t x, int32_t y, float tolerance,
                                   bool contiguous, bool anti_alias, bool sample_all_layers, float opacity);
// The erased tiles set as the "Magic Eraser" step (with the background's rename).
Status commit_magic_eraser(EditSession& session, LayerId layer, TileMap erased);

Status magic_eraser(EditSession& session, int32_t x, int32_t y, float tolerance, bool contiguous, bool anti_alias,
                    bool sample_all_layers, float opacity);

}  // namespace orvane
