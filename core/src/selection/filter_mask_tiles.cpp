/*
 * Converts between mask tiles and colour tiles, so that a mask can be edited as a grey layer and
 * turned back.
 */
#include "selection/filter_mask_tiles.h"

#include <vector>

#include "base/parallel.h"
#include "pixels/mask_layer_tiles.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {

TileMap mask_to_rgba_tiles(const MaskTiles& mask) {
    const std::vector<TileCoord> coords = mask.sorted_coords();
    auto tiles = parallel_collect(coords.size(), [&](size_t i) {
        const float* src = mask.tile(coords[i].tx, coords[i].ty);
        ColorTileRef tile = make_zero_tile<kColorTileFloats>();
        float* dst = tile->floats();
        for (size_t p = 0; p < kMaskTileFloats; ++p) {
            dst[4 * p] = dst[4 * p + 1] = dst[4 * p + 2] = src[p];
            // Opaque alpha lets grey × alpha return the same value on the way back.
            dst[4 * p + 3] = 1.f;
        }
        return tile;
    });
    // Tiles are built in parallel but inserted here one after another, as the map is shared.
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

MaskTiles rgba_tiles_to_mask(const TileMap& tiles) {
    const std::optional<Rect> bounds = tile_map_bounds(tiles);
    if (!bounds) return MaskTiles{};
    // No result from the conversion counts as an empty mask.
    return selection_from_mask_layer_tiles(tiles, *bounds).value_or(MaskTiles{});
}

}  // namespace orvane
