/*
 * The four filters all end in rank_tiles and differ only in rank mode, threshold and window shape.
 * It reads the layer's content plus a margin into one dense buffer, filters that, and merges the
 * result through the selection. Minimum and maximum pass through min_max_tiles first, which picks
 * the window; the two median filters differ only in the threshold, 0 for the plain one.
 */
#include "filters/rank_filter_ops.h"

#include "base/cancel_flag.h"
#include "base/numeric.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/neighbourhood/min_max_filters.h"
#include "pixels/neighbourhood/rank_planes.h"

namespace orvane {

namespace {

// Round is used with minimum and maximum only; the median callers pass Square.
enum class Window : uint8_t { Square, Round };

ApplyOpResult rank_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context, int32_t r,
                         RankMode mode, float threshold, Window window) {
    // The margin lets a maximum spread into the empty pixels around the content. A negative radius
    // adds no margin, though r itself goes on to the filter unchanged.
    const std::optional<Rect> grown = grow_rect_checked(filter_content_rect(tiles, context.rect), std::max(r, 0));
    if (!grown) return CoreError::message("the area is too large to process");
    // Clipping after growing keeps the margin from reaching past the context rectangle.
    const Rect rect = Rect::intersection(*grown, context.rect);
    if (rect.empty()) return tiles;
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, rect);
    if (!buffer.ok()) return buffer.error();
    // The round filter knows two modes, so any mode other than Maximum would run as Minimum here,
    // and the threshold is not used.
    const std::vector<float> out =
        window == Window::Round
            ? round_min_max_planes(buffer.value(), rect.width, rect.height, r,
                                   mode == RankMode::Maximum ? MinMax::Maximum : MinMax::Minimum)
            : rank_filter_planes(buffer.value(), rect.width, rect.height, r, mode, threshold);
    if (stop_raised()) return CoreError::stopped();
    return merge_filtered_rect(tiles, rect, out, selection);
}

ApplyOpResult min_max_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context, RankMode mode) {
    const Window window = param_or_zero(params, "shape") >= 0.5f ? Window::Round : Window::Square;
    return rank_tiles(tiles, selection, context, round_to_i32(param_or_zero(params, "radius")), mode, 0.f, window);
}

}  // namespace

ApplyOpResult median_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context) {
    return rank_tiles(tiles, selection, context, round_to_i32(param_or_zero(params, "radius")), RankMode::Median,
                      0.f, Window::Square);
}

ApplyOpResult dust_and_scratches_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                       const OpContext& context) {
    // The radius is rounded to whole pixels, while the threshold is passed on unrounded.
    return rank_tiles(tiles, selection, context, round_to_i32(param_or_zero(params, "radius")), RankMode::Median,
                      param_or_zero(params, "threshold"), Window::Square);
}

ApplyOpResult maximum_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context) {
    return min_max_tiles(tiles, selection, params, context, RankMode::Maximum);
}

ApplyOpResult minimum_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context) {
    return min_max_tiles(tiles, selection, params, context, RankMode::Minimum);
}

}  // namespace orvane
