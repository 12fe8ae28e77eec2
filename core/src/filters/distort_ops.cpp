/*
 * Each entry point reads its settings by name into a row-parameter struct and passes it with a
 * matching row kernel to run_distortion, which builds a new tile map and blends it with the input
 * through the selection. Percentages and degrees are converted here, so the kernels receive plain
 * factors and radians. Wave and Ripple also compute offset tables up front, which their kernels
 * then take as part of those parameters. An error from the distortion step is returned before any
 * blending.
 */
#include "filters/distort_ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/distort/distort_fields.h"
#include "pixels/distort/distort_rows.h"
#include "pixels/tile_blend.h"

namespace orvane {

namespace {

template <class Params, class Kernel>
ApplyOpResult run_distortion(const TileMap& tiles, const MaskTiles* selection, const Rect& rect, const Params& p,
                             Kernel kernel) {
    Result<TileMap> distorted = distort_tiles_by_rows(
        tiles, rect, [&](const DistortSource& source, int32_t y, float* row) { kernel(source, p, y, row); });
    if (!distorted.ok()) return distorted.error();
    return blend_tiles_through_mask(tiles, std::move(distorted.value()), selection);
}

// Wave does not use this: its offset tables are sized from the context rectangle, so the same
// rectangle must go to run_distortion.
Rect selection_work_rect(const MaskTiles* selection, const OpContext& context) {
    return narrow_to_selection_bounds(selection, context).rect;
}

// Casting a float outside the target range is undefined, so both ends are caught first. The
// negated test sends NaN to 0 along with zero and negatives; 12.9 gives 12.
uint32_t seed_param(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 4294967296.f) return std::numeric_limits<uint32_t>::max();
    return uint32_t(v);
}

}  // namespace

ApplyOpResult wave_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context) {
    const Rect& rect = context.rect;
    // The tables have one entry per row and column: refuse an area too large to read
    // before building them.
    if (!dense_buffer_floats(rect, 4)) return CoreError::message("the area is too large to process");
    const int32_t count = std::clamp(round_to_i32(param_or_zero(params, "generators")), 1, 999);
    const float wl_min = param_or_zero(params, "wl_min"), amp_min = param_or_zero(params, "amp_min");
    // Wavelengths stay at 1 or more and each upper bound is raised to its lower one, so no
    // reversed range reaches wave_generators: wl_min 50 with wl_max 20 gives 50 to 50.
    const float wl_lo = std::max(wl_min, 1.f);
    const float wl_hi = std::max(std::max(param_or_zero(params, "wl_max"), wl_min), 1.f);
    const float amp_hi = std::max(param_or_zero(params, "amp_max"), amp_min);
    const WaveType type = to_i32(param_or_zero(params, "type"));
    const std::vector<WaveGenerator> generators =
        wave_generators(seed_param(param_or_zero(params, "seed")), count, wl_lo, wl_hi, amp_min, amp_hi, type);
    WaveRows p;
    // Horizontal offsets go by row and vertical ones by column, hence the height for dx and the
    // width for dy.
    p.dx = wave_offset_table(param_or_zero(params, "scale_h") / 100.f, generators, type, true, rect.height);
    p.dy = wave_offset_table(param_or_zero(params, "scale_v") / 100.f, generators, type, false, rect.width);
    p.wrap = param_or_zero(params, "edges") < 0.5f;
    return run_distortion(tiles, selection, rect, p, wave_row_kernel);
}

ApplyOpResult polar_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context) {
    PolarRows p;
    p.to_rectangular = param_or_zero(params, "mode") >= 0.5f;
    return run_distortion(tiles, selection, selection_work_rect(selection, context), p, polar_row_kernel);
}

ApplyOpResult twirl_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context) {
    TwirlRows p;
    // Degrees to radians: 90 becomes about 1.5708.
    p.angle = param_or_zero(params, "angle") * 0.0174532924f;
    return run_distortion(tiles, selection, selection_work_rect(selection, context), p, twirl_row_kernel);
}

ApplyOpResult pinch_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context) {
    // Shares its struct and kernel with spherize_tiles; mode and spherize keep their defaults
    // here.
    PinchSpherizeRows p;
    p.amount = param_or_zero(params, "amount") / 100.f;
    return run_distortion(tiles, selection, selection_work_rect(selection, context), p, pinch_spherize_row_kernel);
}

ApplyOpResult spherize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context) {
    PinchSpherizeRows p;
    p.amount = param_or_zero(params, "amount") / 100.f;
    p.mode = round_to_i32(param_or_zero(params, "mode"));
    // Set only here, this flag is what tells the shared kernel to spherize instead of pinch.
    p.spherize = true;
    return run_distortion(tiles, selection, selection_work_rect(selection, context), p, pinch_spherize_row_kernel);
}

ApplyOpResult ripple_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    RippleRows p;
    // The size is rounded to a whole number to pick the terms, while amount only scales them: 50
    // gives a factor of 0.5.
    p.table = ripple_offset_table(ripple_terms(round_to_i32(param_or_zero(params, "ripple_size"))),
                                  param_or_zero(params, "amount") / 100.f);
    return run_distortion(tiles, selection, selection_work_rect(selection, context), p, ripple_row_kernel);
}

}  // namespace orvane
