/*
 * Builds one sideways offset per row of the selection's bounds, resamples the rows by those
 * offsets and blends the result back through the mask. Two or more curve points give a cubic
 * spline; otherwise a sine preset is used. The offsets must be complete before the row pass
 * begins, because its callback reads them by reference.
 */
#include "filters/extended/shear_op.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/cubic_spline.h"
#include "pixels/distort/distort_rows.h"
#include "pixels/level_maps.h"
#include "pixels/tile_blend.h"

namespace orvane {

namespace {

// The curve's points as (y, x) pairs sorted by y (stable, floats in their total order);
// of points with the same y the last is kept, so no spline interval has zero width.
std::vector<std::array<float, 2>> shear_points(const ParamMap& params, uint32_t count) {
    std::vector<std::array<float, 2>> points;
    for (uint32_t i = 0; i < count; ++i)
        points.push_back({param_or(params, "y" + std::to_string(i), 0.f), param_or(params, "x" + std::to_string(i), 0.f)});
    // A plain < would break the sort's ordering rule if a value were not a number. Stability
    // leaves equal y in index order, so for y values 10, 50, 10 the third point replaces the
    // first.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return std::strong_order(a[0], b[0]) < 0;
    });
    std::vector<std::array<float, 2>> kept;
    for (const auto& p : points) {
        if (!kept.empty() && std::strong_order(kept.back()[0], p[0]) == 0)
            kept.back() = p;
        else
            kept.push_back(p);
    }
    return kept;
}

}  // namespace

std::vector<float> shear_offsets(const ParamMap& params, int32_t width, int32_t height) {
    const size_t rows = size_t(std::max(height, 1));
    const uint32_t n = truncated_count(param_or(params, "n", 0.f));
    if (n >= 2) {
        const std::vector<std::array<float, 2>> points = shear_points(params, std::min<uint32_t>(n, 14));
        const std::vector<float> xs = shear_curve_inputs(points);
        const std::vector<float> ys = shear_curve_outputs(points, float(height));
        return cubic_spline_lut(xs, ys, rows);
    }
    // The peak shift is a quarter of the width at amount 100: a width of 400 gives 100 pixels.
    const double amount = double(float(width) * param_or(params, "amount", 0.f) / 100.f * 0.25f);
    const int32_t curve = truncated_i32(param_or(params, "curve", 0.f));
    std::vector<float> offsets(rows);
    for (size_t r = 0; r < rows; ++r) {
        // Sampled at row centres, so the curve is symmetric over the height: 4 rows give t =
        // 0.125, 0.375, 0.625 and 0.875.
        const double t = (double(r) + 0.5) / double(std::max(height, 1));
        const double pi = std::numbers::pi;
        // One arch, one full period, or three periods at half the strength for any other curve
        // value.
        const double f = curve == 0 ? std::sin(pi * t) : curve == 1 ? std::sin(2 * pi * t) : 0.5 * std::sin(6 * pi * t);
        offsets[r] = float(amount * f);
    }
    return offsets;
}

ApplyOpResult shear_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context) {
    const Rect rect = selection_bounds_rect(selection, context);
    if (rect.empty()) return tiles;
    // The buffer, its 64-bit copy and the output.
    if (Status s = check_working_area(rect, 16); !s.ok()) return s.error();
    ShearRows p;
    // Sized from the same rectangle that is distorted, so there is an offset for each of its rows.
    p.offsets = shear_offsets(params, rect.width, rect.height);
    p.wrap = param_or(params, "edges", 0.f) < 0.5f;
    Result<TileMap> sheared = distort_tiles_by_rows(
        tiles, rect, [&](const DistortSource& source, int32_t y, float* row) { shear_row_kernel(source, p, y, row); });
    if (!sheared.ok()) return sheared.error();
    return blend_tiles_through_mask(tiles, std::move(sheared.value()), selection);
}

}  // namespace orvane
