/*
 * Turns selection values into opaque grey colour tiles, and grey tiles back into a selection. Both
 * directions list the tile coordinates first, build the tiles through parallel_collect with one
 * result per coordinate, and only then put them into the map in a plain loop, so the map is never
 * written from inside the parallel step. Pixels outside the given rectangle stay zero in the tiles
 * built here.
 */
#include "pixels/mask_layer_tiles.h"

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

TileMap mask_layer_tiles_from_selection(const MaskTiles& selection, float inside, float outside, const Rect& r) {
    const std::vector<TileCoord> coords = tile_coords_of_rect(r);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) {
        const TileCoord c = coords[i];
        const Rect o = tile_overlap(c, r);
        const float* sel = selection.tile(c.tx, c.ty);
        ColorTileRef tile = make_zero_tile<kColorTileFloats>();
        // The end of the range is computed in 64 bits because y + height can pass the int32 limit
        // for a rectangle near the edge of the coordinate range.
        for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
            for (int64_t x = o.x; x < int64_t(o.x) + o.width; ++x) {
                const size_t p = size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)));
                const float s = sel ? sel[p] : 0.f;
                // With inside 0.2, outside 1 and s 0.5 this gives 0.6; a missing selection tile
                // gives plain `outside`.
                const float v = outside + s * (inside - outside);
                float* d = tile->floats() + p * 4;
                d[0] = v;
                d[1] = v;
                d[2] = v;
                d[3] = 1.f;
            }
        }
        return tile;
    });
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

std::optional<MaskTiles> selection_from_mask_layer_tiles(const TileMap& grey, const Rect& r) {
    if (grey.empty()) return std::nullopt;
    const auto range = tile_range_of_rect(r);
    if (!range) return std::nullopt;
    // Only tiles the grey map holds can give values; the rest of the range is skipped.
    std::vector<TileCoord> coords;
    for (const TileCoord c : grey.sorted_coords())
        if (range->contains(c)) coords.push_back(c);
    auto tiles = parallel_collect(coords.size(), [&](size_t i) -> MaskTileRef {
        const TileCoord c = coords[i];
        const Rect o = tile_overlap(c, r);
        const float* src = grey.tile(c.tx, c.ty);
        // Stays null until a pixel has a value above zero, so a tile without any is left out of
        // the map.
        MaskTileRef tile;
        for (int64_t y = o.y; y < int64_t(o.y) + o.height; ++y) {
            for (int64_t x = o.x; x < int64_t(o.x) + o.width; ++x) {
                const size_t p = size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)));
                const float* px = src + p * 4;
                const float v = ((0.299f * px[0] + 0.587f * px[1]) + 0.114f * px[2]) * px[3];
                // Written as a negation so that NaN is skipped along with zero and negative
                // values.
                if (!(v > 0.f)) continue;
                if (!tile) tile = make_zero_tile<kMaskTileFloats>();
                tile->floats()[p] = std::min(v, 1.f);
            }
        }
        return tile;
    });
    MaskTiles out;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace orvane
