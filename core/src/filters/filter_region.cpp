#include "filters/filter_region.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pixels/tile_blend.h"
#include "pixels/tile_map_bounds.h"
#include "pixels/tile_region_ops.h"

namespace orvane {

float param_or_zero(const ParamMap& params, std::string_view key) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? 0.f : it->second;
}

int32_t edge_mode_param(const ParamMap& params) {
    if (const auto it = params.find("edges"); it != params.end()) {
        const float v = it->second;
        if (v != v) return 0;
        return int32_t(std::clamp(std::round(v), 0.f, 2.f));
    }
    if (const auto it = params.find("wrap"); it != params.end()) return it->second >= 0.5f ? 2 : 0;
    return 2;
}

Rect filter_content_rect(const TileMap& tiles, const Rect& bounds) {
    const std::optional<Rect> content = tile_map_bounds(tiles);
    if (!content) return bounds;
    const Rect inside = Rect::intersection(*content, bounds);
    return inside.empty() ? bounds : inside;
}

std::optional<Rect> selection_nonzero_bounds(const MaskTiles& selection, const Rect& within) {
    int64_t x0 = within.right(), y0 = within.bottom(), x1 = within.x - 1, y1 = within.y - 1;
    for (const auto& [c, tile] : selection.tiles()) {
        const Rect o = tile_overlap(c, within);
        if (o.empty()) continue;
        const float* t = tile->floats();
        for (int32_t y = o.y; y < o.y + o.height; ++y) {
            const float* row = t + size_t(in_tile(y)) * kTileSize;
            for (int32_t x = o.x; x < o.x + o.width; ++x) {
                if (!(row[in_tile(x)] > 0.f)) continue;
                x0 = std::min<int64_t>(x0, x);
                x1 = std::max<int64_t>(x1, x);
                y0 = std::min<int64_t>(y0, y);
                y1 = std::max<int64_t>(y1, y);
            }
        }
    }
    if (x1 < x0) return std::nullopt;
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0 + 1), int32_t(y1 - y0 + 1)};
}

OpContext narrow_to_selection_bounds(const MaskTiles* selection, const OpContext& context) {
    OpContext out = context;
    if (!selection) return out;
    if (const auto bounds = selection_nonzero_bounds(*selection, context.rect)) out.rect = *bounds;
    return out;
}


TileMap merge_filtered_rect(const TileMap& tiles, const Rect& rect, std::span<const float> premultiplied,
                            const MaskTiles* selection) {
    return merge_filtered_rect(tiles, rect, premultiplied, rect, selection);
}

TileMap merge_filtered_rect(const TileMap& tiles, const Rect& buffer_rect, std::span<const float> premultiplied,
                            const Rect& keep, const MaskTiles* selection) {
    TileMap region = TileMap::from_dense_rect(buffer_rect, premultiplied);
    return blend_tiles_through_mask(tiles, tiles.replace_rect_from(region, keep), selection);
}

}  // namespace orvane
