#include "pixels/tile_pixel_walk.h"

#include "base/parallel.h"
#include "pixels/tile_blend.h"

namespace orvane {

TileMap map_tile_pixels(const TileMap& tiles, const MaskTiles* selection, const TilePixelsFn& pixels) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    auto processed = parallel_collect(coords.size(), [&](size_t i) {
        ColorTileRef out = std::make_shared<ColorTile>(*tiles.shared_tile(coords[i].tx, coords[i].ty));
        pixels(out->floats(), size_t(kTileSize) * kTileSize);
        return out;
    });
    TileMap result;
    for (size_t i = 0; i < coords.size(); ++i)
        result.put_tile(coords[i].tx, coords[i].ty, std::move(processed[i]));
    if (!selection) return result;
    return blend_tiles_through_mask(tiles, std::move(result), selection);
}

}  // namespace orvane
