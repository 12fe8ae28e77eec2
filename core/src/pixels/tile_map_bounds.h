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

// The filters' work rectangle: the tile bounds inside `limit` (`limit` itself when the map
// has no tile or none inside it), grown by `pad` on every side, each edge kept inside the
// 32-bit range.
Rect tile_map_bounds_clipped(const TileMap& map, const Rect& limit, int32_t pad);

}  // namespace orvane
