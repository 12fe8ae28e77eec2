/*
 * Turns the parameters into row settings, has the row kernel resample the rows of the selection's
 * bounds and blends the moved tiles over the originals through the mask.
 */
#include "filters/first_engine/zigzag.h"

#include <algorithm>
#include <cmath>

#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"
#include "pixels/distort/distort_rows.h"
#include "pixels/tile_blend.h"

namespace orvane {

ApplyOpResult zigzag_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    ZigzagRows rows;
    rows.amount = param_or_zero(params, "amount") / 100.f;
    // At least one ridge, which also covers a missing parameter; with 1 as its first argument
    // std::max returns 1 for NaN too.
    rows.ridges = std::max(1.f, param_or_zero(params, "ridges"));
    const float style = param_or_zero(params, "style");
    // NaN and huge values would make the cast undefined, so they become style 0.
    rows.style = style == style && std::abs(style) < 1e9f ? int32_t(style) : 0;
    const Rect w = narrow_to_selection_bounds(selection, context).rect;
    // The read buffer, its 64-bit copy and the output: sixteen floats' room per pixel.
    ORVANE_TRY(check_buffer_room(w, 16));
    Result<TileMap> moved = distort_tiles_by_rows(tiles, w, [&](const DistortSource& source, int32_t y, float* row) {
        zigzag_row_kernel(source, rows, y, row);
    });
    if (!moved.ok()) return moved.error();
    return blend_tiles_through_mask(tiles, std::move(moved.value()), selection);
}

}  // namespace orvane
