#pragma once
// Moving and cutting one-channel masks (alpha channels, vector-mask coverage) the way
// TileMap::shifted and TileMap::copy_rect move and cut a layer's pixels.
#include <cstdint>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// Moved by whole pixels; whole-tile moves only rename tiles. Tiles that would lie beyond
// the 32-bit tile range are dropped.
MaskTiles shifted_mask(const MaskTiles& mask, int32_t dx, int32_t dy);
// Only the values inside `r`; tiles wholly inside are shared.
MaskTiles mask_inside_rect(const MaskTiles& mask, const Rect& r);

}  // namespace orvane
