#pragma once
// The per-pixel walk over one tile map: every tile is copied and handed whole to the
// pixel function on the pool, and the result is merged through the selection.
#include <cstddef>
#include <functional>

#include "pixels/tile_map.h"

namespace orvane {

// Updates `count` straight-alpha RGBA pixels (four floats each, in place).
using TilePixelsFn = std::function<void(float* rgba, size_t count)>;

// Every present tile copied and passed to `pixels` (all 256 × 256 pixels, absent ones
// included); without a selection that map is the result (not pruned), with one the
// processed map is merged over `tiles` through it (blend_tiles_through_mask).
TileMap map_tile_pixels(const TileMap& tiles, const MaskTiles* selection, const TilePixelsFn& pixels);

}  // namespace orvane
