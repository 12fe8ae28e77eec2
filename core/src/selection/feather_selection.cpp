/*
 * Feathers a selection inside a rectangle by blurring a padded dense copy of it.
 * feather_selection_mask fills the padding according to the chosen border rule, tries the filters'
 * blur on the buffer, and falls back to feather_mask when that declines; both routes cut the
 * bounds back out with the same offset. feather_document_selection applies this to the canvas and
 * stores the result through the session.
 */
#include "selection/feather_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_plan.h"
#include "selection/feather.h"
#include "selection/mask_reads.h"

namespace orvane {

Result<MaskTiles> feather_selection_mask(const MaskTiles& mask, const Rect& bounds, float radius, bool canvas_bounds) {
    // Tested before the bounds, so a radius of 0 returns the mask uncut, even with empty bounds.
    if (!(radius > 0.f)) return mask;
    if (bounds.empty()) return MaskTiles{};
    // The margin covers whichever blur runs. The fallback's σ exceeds the radius by less than
    // 0.39, so its Gaussian's reach ⌈3σ⌉ stays within ⌈3r⌉ + 2: for radius 1, σ is about 1.07 and
    // the reach 4, against 5.
    const int64_t margin =
        std::max<int64_t>(int64_t(to_i32(std::ceil(3.f * radius))) + 2, int64_t(blur_kernel_extent(radius)) + 1);
    const auto padded = grow_rect_checked(bounds, margin);
    const auto floats = padded ? dense_buffer_floats(*padded, 1) : std::nullopt;
    if (!floats) return CoreError::message("the area is too large to process");

    // The bounds' values in the centre; the margin repeats the nearest edge value unless
    // the area beyond the bounds counts as unselected. Every value is written here, so the
    // buffer starts unset.
    UnsetFloats buf;
    buf.resize(*floats);
    const size_t pw = size_t(padded->width), bw = size_t(bounds.width);
    const int64_t m = margin;
    parallel_row_chunks(padded->height, 16, [&](int32_t y0, int32_t y1) {
        for (int64_t row = y0; row < y1; ++row) {
            float* out = buf.data() + size_t(row) * pw;
            const int64_t sy = row - m;
            const bool row_inside = sy >= 0 && sy < bounds.height;
            if (!row_inside && canvas_bounds) {
                std::fill_n(out, pw, 0.f);
                continue;
            }
            const int64_t cy = std::clamp<int64_t>(sy, 0, bounds.height - 1);
            float* centre = out + m;
            // Must come before the side fills, which take their values from the row's first and
            // last pixel.
            mask_read_row(mask, bounds.x, int32_t(bounds.y + cy), bounds.width, centre);
            const float left = canvas_bounds ? 0.f : centre[0], right = canvas_bounds ? 0.f : centre[bw - 1];
            std::fill_n(out, size_t(m), left);
            std::fill_n(centre + bw, pw - size_t(m) - bw, right);
        }
    });

    // Index of the bounds' top left pixel in the padded buffer. With bounds 100 wide and a margin
    // of 17, pw is 134 and the offset 17 × 134 + 17 = 2295.
    const size_t offset = size_t(m) * pw + size_t(m);
    // The fallback below reads `buf` again, so it relies on a declined blur leaving the values as
    // filled.
    if (blur_buffer_with_kernel(buf, padded->width, padded->height, radius))
        return mask_from_buffer_window(bounds, buf, offset, pw);

    const float sigma = std::sqrt(radius * radius + 0.15f);
    auto blurred = feather_mask(mask_from_buffer(*padded, buf), sigma);
    ORVANE_TRY(blurred);
    const UnsetFloats back = mask_read_rect(*blurred, *padded);
    return mask_from_buffer_window(bounds, back, offset, pw);
}

Status feather_document_selection(EditSession& session, float radius, bool canvas_bounds) {
    const Document& document = session.document;
    if (!document.selection) return CoreError::message("nothing selected");
    const Rect canvas{0, 0, int32_t(document.width), int32_t(document.height)};
    Result<MaskTiles> feathered = feather_selection_mask(*document.selection, canvas, radius, canvas_bounds);
    if (!feathered.ok()) return std::move(feathered).error();
    // An empty result clears the selection instead of storing a mask that selects nothing.
    if (feathered->empty()) return session.set_selection(std::nullopt);
    return session.set_selection(std::move(*feathered));
}

}  // namespace orvane
