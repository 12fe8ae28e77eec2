#pragma once
// The area a sparse tile store covers, read from its keys alone.
#include <optional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// The union of the 256 × 256 squares of the stored tiles; none when there are none.
// Squares beyond the 32-bit pixel range are cut at its ends.
std::optional<Rect> tile_map_bounds(const TileMap& map);
std::optional<Rect> tile_map_bounds(const MaskTiles& mask);

}  // namespace orvane
