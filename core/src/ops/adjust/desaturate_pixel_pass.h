#pragma once
#include <cstddef>

#include "pixels/tile_map.h"

namespace orvane {

// Every pixel's red, green and blue become L = max(0, (max + min) / 2 − 0.000002) of its
// three colour channels (a NaN channel is ignored); alpha kept.
void desaturate_pixels(float* rgba, size_t count);

// Desaturate through the selection weight (null: everything), by the per-pixel walk.
TileMap desaturate_pixel_pass(const TileMap& tiles, const MaskTiles* selection);

}  // namespace orvane
