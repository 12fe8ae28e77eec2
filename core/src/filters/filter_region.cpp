/*
 * Chooses the rectangle a filter reads and puts its buffer back: the samples become tiles, the
 * wanted part replaces the layer's own, and the selection then blends old pixels with new.
 */
#include "filters/filter_region.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pixels/tile_blend.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_reads.h"

namespace orvane {

float param_or_zero(const ParamMap& params, std::string_view key) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? 0.f : it->second;
}

Rect filter_content_rect(const TileMap& tiles, const Rect& bounds) {
    const std::optional<Rect> content = tile_map_bounds(tiles);
    if (!content) return bounds;
    const Rect inside = Rect::intersection(*content, bounds);
    // Content wholly outside `bounds` falls back like a missing layer, so the result is empty only
    // when `bounds` is.
    return inside.empty() ? bounds : inside;
}

OpContext narrow_to_selection_bounds(const MaskTiles* selection, const OpContext& context) {
    OpContext out = context;
    if (!selection) return out;
    if (const auto bounds = mask_nonzero_bounds(*selection, context.rect)) out.rect = *bounds;
    return out;
}

TileMap merge_filtered_rect(const TileMap& tiles, const Rect& rect, std::span<const float> premultiplied,
                            const MaskTiles* selection) {
    return merge_filtered_rect(tiles, rect, premultiplied, rect, selection);
}

TileMap merge_filtered_rect(const TileMap& tiles, const Rect& buffer_rect, std::span<const float> premultiplied,
                            const Rect& keep, const MaskTiles* selection) {
    // The tiles must span all of `buffer_rect` to match the samples; `keep` cuts them afterwards,
    // so margin pixels stay out of the layer.
    TileMap region = TileMap::from_dense_rect(buffer_rect, premultiplied);
    return blend_tiles_through_mask(tiles, tiles.replace_rect_from(region, keep), selection);
}

}  // namespace orvane
