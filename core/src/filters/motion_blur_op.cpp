/*
 * Blurs along a line with a routine that works on rows: motion that is mainly vertical is
 * transposed first and transposed back afterwards. The layer's content is read with a margin, the
 * margin beyond the canvas is filled from the edge, and the blurred buffer is merged back inside
 * the canvas only. A raised stop flag ends the work between stages, before anything is merged.
 */
#include "filters/motion_blur_op.h"

#include <cmath>
#include <cstdlib>

#include "base/cancel_flag.h"
#include "base/numeric.h"
#include "filters/filter_region.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/neighbourhood/channel_planes.h"
#include "pixels/neighbourhood/motion_blur_lines.h"

namespace orvane {

ApplyOpResult motion_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context) {
    const float d = param_or_zero(params, "distance");
    const float distance = d > 0.f ? d : 0.f;
    // Five pixels more than the rounded distance, so 10 gives 15. The sum is made in 64 bits and
    // capped, since a distance near INT32_MAX would overflow in 32.
    const int32_t pad = int32_t(std::min<int64_t>(int64_t(round_to_i32(distance)) + 5, INT32_MAX));
    const Rect content = filter_content_rect(tiles, context.rect);
    if (content.empty()) return tiles;
    const std::optional<Rect> grown = grow_rect_checked(content, pad);
    if (!grown) return CoreError::message("the area is too large to process");
    const Rect buf_rect = *grown;
    Result<UnsetFloats> buffer = read_tiles_to_unset_buffer(tiles, buf_rect);
    if (!buffer.ok()) return buffer.error();
    pad_buffer_edges_clamped(buffer.value(), buf_rect, context.rect);
    // Each step below allocates a whole buffer first: once stopped, none is begun.
    if (stop_raised()) return CoreError::stopped();
    const Rect work = narrow_to_selection_bounds(selection, context).rect;

    const double angle = double(param_or_zero(params, "angle")) * (3.14159265358979323846 / 180.0);
    // Adding 0.5 before truncating is not symmetric around zero: 7.6 gives 8, but -7.6 gives -7.
    const int32_t dx = to_i32(std::trunc(std::cos(angle) * distance + 0.5));
    const int32_t dy = to_i32(std::trunc(std::sin(angle) * distance + 0.5));
    // The axis with the longer travel becomes the row direction, which keeps the slope within -1
    // to 1; a tie goes to x. Distance 10 at 30 degrees gives dx 9 and dy 5, hence 10 samples and a
    // slope of 5/9.
    const bool x_major = std::abs(int64_t(dx)) >= std::abs(int64_t(dy));
    const int32_t major = x_major ? dx : dy, minor = x_major ? dy : dx;

    MotionBlurLines line;
    line.samples = int32_t(std::min<int64_t>(std::abs(int64_t(major)) + 1, INT32_MAX));
    // With no travel on either axis the slope would be 0 / 0, so it is set to 0 and a single
    // sample remains.
    line.slope = major == 0 ? 0.0 : double(minor) / double(major);
    line.half_down = x_major && dy != 0;
    // The repeated canvas edge beyond the canvas is only read, never kept.
    const Rect kept = Rect::intersection(buf_rect, context.rect);
    if (x_major) {
        // Columns count from the buffer's left edge, not the document's, and the last one is
        // inclusive.
        line.origin = work.x - buf_rect.x;
        line.first_column = work.x - buf_rect.x;
        line.last_column = line.first_column + work.width - 1;
        const UnsetFloats out = motion_blur_lines(buffer.value(), buf_rect.width, buf_rect.height, line);
        if (stop_raised()) return CoreError::stopped();
        return merge_filtered_rect(tiles, buf_rect, out, kept, selection);
    }
    // Rows of the transposed buffer run along the motion.
    line.origin = work.y - buf_rect.y;
    line.first_column = work.y - buf_rect.y;
    line.last_column = line.first_column + work.height - 1;
    // The transposed buffer is buf_rect.height wide, so width and height trade places in the next
    // two calls; the second transpose restores the layout the merge expects.
    const std::vector<float> t = transpose_buffer(buffer.value(), buf_rect.width, buf_rect.height);
    if (stop_raised()) return CoreError::stopped();
    const UnsetFloats blurred = motion_blur_lines(t, buf_rect.height, buf_rect.width, line);
    if (stop_raised()) return CoreError::stopped();
    const std::vector<float> out = transpose_buffer(blurred, buf_rect.height, buf_rect.width);
    if (stop_raised()) return CoreError::stopped();
    return merge_filtered_rect(tiles, buf_rect, out, kept, selection);
}

}  // namespace orvane
