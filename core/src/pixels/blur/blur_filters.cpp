/*
 * Blurs a layer's tile map in three ways: at once through one dense buffer, in bands gathered into
 * a map, or in bands passed on to a sink. Each way takes the map's tile bounds, grows them by the
 * blur's reach so that the spread colour has room, and refuses areas past the dense buffer limit.
 * The two band forms then merge the blurred pixels with the originals through the selection,
 * whereas TileMap::blurred has neither selection nor clamp.
 */
#include "pixels/blur/blur_filters.h"

#include <variant>

#include "pixels/tile_blend.h"
#include "pixels/blur/blur_bands.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_plan.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {

std::optional<TileMap> TileMap::blurred(float radius) const {
    const auto kernel = build_blur_kernel(radius);
    if (!kernel) return std::nullopt;
    int64_t margin = 7;
    if (const auto* boxes = std::get_if<BoxWidths>(&*kernel)) {
        // A box of width w reaches w / 2 pixels and the passes add up, so widths 9, 9 and 11 give
        // 1 + 4 + 4 + 5 = 14. Table kernels keep the margin of 7.
        margin = 1;
        for (uint32_t w : boxes->widths) margin += w / 2;
    }
    const auto bounds = tile_map_bounds(*this);
    if (!bounds) return std::nullopt;
    const auto rect = grow_rect_checked(*bounds, margin);
    if (!rect) return std::nullopt;
    auto buf = read_tiles_to_buffer(*this, *rect);
    // An area too large for one buffer cannot be blurred; callers treat none as "no blur".
    if (!buf.ok()) return std::nullopt;
    convolve_buffer_separable(*buf, rect->width, rect->height, *kernel);
    return TileMap::from_dense_rect(*rect, *buf);
}

Result<TileMap> gaussian_blur_tiles(const TileMap& tiles, float radius, const MaskTiles* selection,
                                    const std::optional<Rect>& clamp) {
    const auto bounds = tile_map_bounds(tiles);
    // No tiles is a success with an empty result, not an error.
    if (!bounds) return TileMap{};
    const auto rect = grow_rect_checked(*bounds, blur_plan_margin(radius));
    // The same limit as one buffer of the area, though the bands hold far less of it.
    if (!rect || !dense_buffer_floats(*rect, 4)) return CoreError::message("the area is too large to process");
    return blend_tiles_through_mask(tiles, blur_tile_rect_in_bands(tiles, *rect, radius, clamp), selection);
}

Status gaussian_blur_tiles_to_bands(const TileMap& tiles, float radius, const MaskTiles* selection,
                                    const std::optional<Rect>& clamp, const TileBandSink& sink) {
    const auto bounds = tile_map_bounds(tiles);
    if (!bounds) return {};
    const auto rect = grow_rect_checked(*bounds, blur_plan_margin(radius));
    if (!rect || !dense_buffer_floats(*rect, 4)) return CoreError::message("the area is too large to process");
    blur_tile_rect_to_bands(tiles, *rect, radius, clamp, [&](const Rect& band, TileMap part) {
        if (selection) {
            // The original's tiles of this row, for the pixels the selection leaves as they were.
            TileMap original;
            // A band lies within one row of tiles, so its top alone gives the row; the shift
            // rounds down, which keeps negative coordinates in the right row.
            const int32_t ty = band.y >> kTileShift;
            for (const auto& [c, tile] : tiles.tiles())
                if (c.ty == ty) original.put_tile(c.tx, c.ty, tile);
            part = blend_tiles_through_mask(original, std::move(part), selection);
        }
        // Pruning has to follow the merge, which decides the final pixels. The sink is called even
        // when no tile is left in the part.
        part.prune_empty_tiles();
        sink(band, std::move(part));
    });
    return {};
}

}  // namespace orvane
