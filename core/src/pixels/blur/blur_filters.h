#pragma once
// Blur filters over a layer's whole tile map. TileMap::blurred (declared with TileMap),
// the filters' blur kernel over a whole map, is defined here too.
#include <optional>

#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_bands.h"
#include "pixels/tile_map.h"

namespace orvane {

// Gaussian Blur of `radius`: the tile bounds grown by the blur's reach are read
// premultiplied and blurred; with a clamp rectangle (the canvas) the transparent pixels
// beyond it first repeat its edge pixels and are cleared again after the blur. The result
// is merged with `tiles` through `selection` (null: everything selected). A map without
// tiles gives an empty map. Fails only when the area is too large for one buffer.
Result<TileMap> gaussian_blur_tiles(const TileMap& tiles, float radius, const MaskTiles* selection,
                                    const std::optional<Rect>& clamp);
// The same result handed to `sink` one row of tiles at a time, top first, each part merged
// through the selection and without its transparent tiles: the parts together are
// gaussian_blur_tiles's map. Nothing is handed over for a map without tiles.
Status gaussian_blur_tiles_to_bands(const TileMap& tiles, float radius, const MaskTiles* selection,
                                    const std::optional<Rect>& clamp, const TileBandSink& sink);

}  // namespace orvane
