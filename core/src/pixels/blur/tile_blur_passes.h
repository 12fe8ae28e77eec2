#pragma once
// Blur passes over tile maps and selections that other commands reuse. TileMap::blurred
// (declared with TileMap) is defined here too.
#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"

namespace orvane {

// gaussian_blur_tiles without a clamp rectangle.
Result<TileMap> gaussian_blur_tiles_unclipped(const TileMap& tiles, float radius, const MaskTiles* mask);

// feather_selection_mask with the area around the rectangle padded by repeating its edge.
Result<MaskTiles> feather_selection_mask_repeat_edges(const MaskTiles& selection, const Rect& r, float radius);

}  // namespace orvane
