#pragma once
// Merging a processed tile map with the unprocessed one through a mask.
#include "pixels/tile_map.h"

namespace orvane {

// The processed map weighted by `mask` over the unprocessed one, linear in premultiplied
// colour: where the mask has no tile or a value ≤ 0 (or NaN) the unprocessed pixels stay;
// a value above 1 extrapolates. Without a mask the processed map is the result as it is.
// The merged result is pruned.
TileMap blend_tiles_through_mask(const TileMap& unprocessed, TileMap&& processed, const MaskTiles* mask);

}  // namespace orvane
