/*
 * Tiles are inverted in parallel on copies, gathered into a new map and, given a selection,
 * blended with the untouched originals.
 */
#include "ops/invert_pixel_pass.h"

#include "base/parallel.h"
#include "pixels/tile_blend.h"

namespace orvane {

TileMap invert_pixel_pass(const TileMap& tiles, const MaskTiles* selection) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    auto inverted = parallel_collect(coords.size(), [&](size_t i) {
        // The copy is needed because the source tile is read again by the blend at the end.
        ColorTileRef out = std::make_shared<ColorTile>(*tiles.shared_tile(coords[i].tx, coords[i].ty));
        float* f = out->floats();
        for (size_t p = 0; p < kColorTileFloats; p += 4) {
            f[p] = 1.f - f[p];
            f[p + 1] = 1.f - f[p + 1];
            f[p + 2] = 1.f - f[p + 2];
        }
        return out;
    });
    TileMap result;
    // Results are matched to coordinates by index, so both lists must keep the same order.
    for (size_t i = 0; i < coords.size(); ++i) result.put_tile(coords[i].tx, coords[i].ty, std::move(inverted[i]));
    if (!selection) return result;
    return blend_tiles_through_mask(tiles, std::move(result), selection);
}

}  // namespace orvane
