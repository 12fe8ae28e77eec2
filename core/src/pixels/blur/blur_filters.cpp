#include "pixels/blur/blur_filters.h"

#include <variant>

#include "pixels/tile_blend.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_plan.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {

Result<TileMap> gaussian_blur_tiles(const TileMap& tiles, float radius, const MaskTiles* selection,
                                    const std::optional<Rect>& clamp) {
    const auto bounds = tile_map_bounds(tiles);
    if (!bounds) return TileMap{};
    const auto rect = grow_rect_checked(*bounds, blur_plan_margin(radius));
    if (!rect) return CoreError::message("the area is too large to process");
    auto read = read_tiles_to_buffer(tiles, *rect);
    ORVANE_TRY(read);
    std::vector<float> buf = std::move(read).value();

    const std::vector<size_t> filled = fill_outside_clamp_rect(buf, *rect, clamp);
    const BlurPlan plan = plan_blur(radius);
    if (const auto* k = std::get_if<TableKernel>(&plan))
        convolve_buffer_separable(buf, rect->width, rect->height, *k);
    else if (const auto* b = std::get_if<BoxWidths>(&plan))
        convolve_buffer_separable(buf, rect->width, rect->height, *b);
    else
        gaussian_blur_buffer(buf, rect->width, rect->height, radius);
    for (size_t i : filled) std::fill_n(buf.data() + i, 4, 0.f);

    return blend_tiles_through_mask(tiles, TileMap::from_dense_rect(*rect, buf), selection);
}

}  // namespace orvane
