#pragma once
#include "pixels/tile_map.h"

namespace orvane {

// Every present pixel's red, green and blue become 1 − value, alpha kept; with a
// selection the inverted pixels are merged through it.
TileMap invert_pixel_pass(const TileMap& tiles, const MaskTiles* selection);

}  // namespace orvane
