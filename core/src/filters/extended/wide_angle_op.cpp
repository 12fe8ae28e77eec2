/*
 * Prepares the correction, focal length and zoom, resamples the canvas row by row and blends the
 * result through the selection. The mapping spans the whole canvas, so the selection limits where
 * the result shows but does not change the geometry.
 */
#include "filters/extended/wide_angle_op.h"

#include <algorithm>
#include <cmath>

#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/distort/distort_rows.h"
#include "pixels/tile_blend.h"

namespace orvane {

ApplyOpResult wide_angle_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const Rect& canvas = context.rect;
    if (canvas.empty()) return tiles;
    // The buffer, its 64-bit copy and the output.
    if (Status s = check_working_area(canvas, 16); !s.ok()) return s.error();
    WideAngleRows p;
    p.correction = int32_t(truncated_count(param_or(params, "correction", 0.f)));
    const float half_w = float(canvas.width) / 2.f, half_h = float(canvas.height) / 2.f;
    // A percentage of the half diagonal, at least 1 pixel: an 800 × 600 canvas with focal 50 gives
    // 250.
    p.focal = params.empty() ? 1.f
                             : std::max(std::sqrt(half_w * half_w + half_h * half_h) * param_or(params, "focal", 0.f) / 100.f, 1.f);
    // The minimum of 1 percent keeps the zoom above zero, also when the scale is absent.
    p.zoom = std::max(param_or(params, "scale", 0.f), 1.f) / 100.f;
    Result<TileMap> mapped = distort_tiles_by_rows(
        tiles, canvas, [&](const DistortSource& source, int32_t y, float* row) { wide_angle_row_kernel(source, p, y, row); });
    if (!mapped.ok()) return mapped.error();
    return blend_tiles_through_mask(tiles, std::move(mapped.value()), selection);
}

}  // namespace orvane
