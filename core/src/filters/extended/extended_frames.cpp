/*
 * Supplies the frame shared by filters that work on a dense float buffer: read the tiles, let a
 * callback change the pixels, merge back through the selection. Filters use the padded frame,
 * limited to content; renderers use the whole canvas, since they may paint where the layer is
 * empty. Errors and a raised stop flag end either one before the merge, so no partial result is
 * returned.
 */
#include "filters/extended/extended_frames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/cancel_flag.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/buffer_sampling.h"
#include "pixels/tile_blend.h"

namespace orvane {

Status check_working_area(const Rect& r, size_t floats_per_pixel) {
    if (!dense_buffer_floats(r, std::max<size_t>(floats_per_pixel, 1)))
        return CoreError::message("the area is too large to process");
    return {};
}

ApplyOpResult run_padded_frame(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               int32_t margin, size_t extra_floats_per_pixel, const PaddedFilter& filter) {
    const Rect work = filter_content_rect(tiles, context.rect);
    if (work.empty()) return tiles;
    const std::optional<Rect> padded = grow_rect_checked(work, margin);
    if (!padded) return CoreError::message("the area is too large to process");
    // The input, its output copy and the filter's own buffers, all before the first.
    if (Status s = check_working_area(*padded, 8 + extra_floats_per_pixel); !s.ok()) return s.error();
    Result<std::vector<float>> input = read_tiles_to_buffer(tiles, *padded);
    if (!input.ok()) return input.error();
    // Margin pixels beyond the canvas repeat its edge, so blurs do not pull in transparency there.
    pad_buffer_edges_clamped(input.value(), *padded, context.rect);
    // Starting from a copy lets a filter skip pixels it does not change, as Spin Blur does outside
    // its circle.
    std::vector<float> output = input.value();
    if (Status s = filter(input.value(), output, *padded); !s.ok()) return s.error();
    // Raised while the filter ran: its stoppable passes may have skipped rows.
    if (stop_raised()) return CoreError::stopped();
    // The margin only feeds the filter; the rectangle merged is the ungrown one.
    return merge_filtered_rect(tiles, *padded, output, work, selection);
}

ApplyOpResult run_render_frame(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               const RenderPainter& painter) {
    const Rect& rect = context.rect;
    if (rect.empty()) return tiles;
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, rect);
    if (!buffer.ok()) return buffer.error();
    painter(buffer.value(), rect);
    if (stop_raised()) return CoreError::stopped();
    return merge_filtered_rect(tiles, rect, buffer.value(), selection);
}

void paint_coverage(float* pixel, float r, float g, float b, float a) {
    a = std::min(a, 1.f);
    if (!(a > 0.f) || !std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) return;
    const float keep = 1.f - a;
    pixel[0] = pixel[0] * keep + r * a;
    pixel[1] = pixel[1] * keep + g * a;
    pixel[2] = pixel[2] * keep + b * a;
    pixel[3] = pixel[3] * keep + a;
}

Rect selection_bounds_rect(const MaskTiles* selection, const OpContext& context) {
    return narrow_to_selection_bounds(selection, context).rect;
}

}  // namespace orvane
