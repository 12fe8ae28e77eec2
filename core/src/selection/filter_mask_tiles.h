#pragma once
// A smart object's filter mask as a layer of RGBA tiles while it is edited, and back.
#include "pixels/tile_map.h"

namespace orvane {

// Each stored mask value v becomes the opaque grey (v, v, v, 1); keys the mask lacks get
// no tile (transparent).
TileMap mask_to_rgba_tiles(const MaskTiles& mask);
// Each pixel becomes clamp(grey × alpha, 0, 1) by the mask layers' grey rule; tiles
// without a value above 0 are not stored.
MaskTiles rgba_tiles_to_mask(const TileMap& tiles);

}  // namespace orvane
