#pragma once
// The per-pixel walk over one tile map: every pixel the selection reaches goes through a
// pixel function and is mixed with its old value by the selection weight, in straight
// RGBA. Tiles are independent, so they run on the pool; the bytes do not depend on it.
#include <cstddef>
#include <functional>

#include "pixels/tile_map.h"

namespace orvane {

// Maps `count` straight-alpha RGBA pixels (four floats each) in place. It must treat
// every pixel alone (no neighbours, no state between pixels): the walk hands it whole
// tiles, and keeps the old value where the weight is 0 or below.
using TilePixelsFn = std::function<void(float* rgba, size_t count)>;

// A clone of `tiles` in which every tile present in the input (with a selection: only
// where the selection has a tile too; a selection without tiles changes nothing) is a
// private copy whose pixels of weight w became fn(old) when w ≥ 1 and
// old + w · (fn(old) − old) on all four channels when 0 < w < 1. Tiles the walk does not
// visit stay shared with the input; absent tiles stay absent. Cannot fail. Once the stop
// flag named for this thread is raised (base/cancel_flag.h), the tiles still to come are
// left shared as they were.
TileMap map_layer_pixels_in_selection(const TileMap& tiles, const MaskTiles* selection, const TilePixelsFn& fn);

}  // namespace orvane
