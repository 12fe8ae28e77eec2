#pragma once
// A result handed over a row of tiles at a time instead of kept whole, so that whoever
// takes it (a live preview turning rows into display texels) holds one band, not a map.
#include <functional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// The rows `band` covers (one row of tiles at most) and the result's tiles there, handed
// over one band after another, top first; rows without a band have no tiles.
using TileBandSink = std::function<void(const Rect& band, TileMap part)>;

}  // namespace orvane
