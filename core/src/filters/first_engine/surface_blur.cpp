/*
 * Averages each colour channel over a window, with weights that fall linearly as a sample differs
 * from the centre, so strong edges survive. One routine does the work for any list of offsets:
 * small radii pass it a full square, larger ones a row and then a column, the second run reading
 * the first one's output. A stopped run leaves zeros in its buffer, so the stop is checked after
 * each.
 */
#include "filters/first_engine/surface_blur.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"

namespace orvane {

// Radius 1 gives 9 offsets and radius 20 gives 1,681, the centre included.
std::vector<std::pair<int32_t, int32_t>> square_window_offsets(int32_t r) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx) out.emplace_back(dx, dy);
    return out;
}

std::vector<float> surface_blur_buffer(int32_t width, int32_t height, float t, std::span<const float> buffer,
                                       const std::vector<std::pair<int32_t, int32_t>>& offsets) {
    std::vector<float> out(size_t(width) * size_t(height) * 4, 0.f);
    stoppable_row_chunks(height, 1, [&](int32_t y0, int32_t y1) {
        for (int32_t j = y0; j < y1; ++j)
            for (int32_t i = 0; i < width; ++i) {
                const float* c = &buffer[(size_t(j) * size_t(width) + size_t(i)) * 4];
                // Sums in double: a window holds up to 1,681 samples.
                double sum[3] = {0, 0, 0}, weights[3] = {0, 0, 0};
                for (const auto& [dx, dy] : offsets) {
                    // Clamping repeats the border pixels, so all windows hold the same number of
                    // samples.
                    const int32_t x = std::clamp(i + dx, 0, width - 1), y = std::clamp(j + dy, 0, height - 1);
                    const float* s = &buffer[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    for (size_t ch = 0; ch < 3; ++ch) {
                        // With t 0.1 a difference of 0.025 weighs 0.75, and from 0.1 on nothing; t
                        // must be above 0.
                        const float w = std::max(0.f, 1.f - std::abs(s[ch] - c[ch]) / t);
                        sum[ch] += double(s[ch]) * w;
                        weights[ch] += w;
                    }
                }
                float* o = &out[(size_t(j) * size_t(width) + size_t(i)) * 4];
                // If no sample has weight, the centre value is kept instead of dividing by 0.
                for (size_t ch = 0; ch < 3; ++ch) o[ch] = weights[ch] > 0.0 ? float(sum[ch] / weights[ch]) : c[ch];
                o[3] = c[3];
            }
    });
    return out;
}

ApplyOpResult surface_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context) {
    const float radius = param_or_zero(params, "radius");
    // The inner clamp makes the cast valid, the outer one sets the range 1 … 100; NaN ends up as
    // 1.
    const int32_t r = std::clamp(int32_t(std::round(radius == radius ? std::clamp(radius, 0.f, 200.f) : 0.f)), 1, 100);
    // Threshold 51 gives 0.5, and the floor keeps threshold 0 from dividing by 0.
    const float t = std::max(param_or_zero(params, "threshold") / 255.f * 2.5f, 0.0001f);
    Result<ContentRead> read = read_content_rect(tiles, context, r);
    if (!read.ok()) return read.error();
    const Rect& p = read->padded;
    ORVANE_TRY(check_buffer_room(p, 8));  // the output, and the first pass's beside it
    const CancelCheck stop;
    // The square's cost grows with r²: at 21 it would take 1,849 samples per pixel, against 86 for
    // the two line passes.
    if (r <= 20) {
        std::vector<float> out = surface_blur_buffer(p.width, p.height, t, read->pixels, square_window_offsets(r));
        if (stop()) return CoreError::stopped();
        return write_content_back(tiles, *read, out, selection);
    }
    std::vector<std::pair<int32_t, int32_t>> row, column;
    for (int32_t d = -r; d <= r; ++d) {
        row.emplace_back(d, 0);
        column.emplace_back(0, d);
    }
    const std::vector<float> first = surface_blur_buffer(p.width, p.height, t, read->pixels, row);
    if (stop()) return CoreError::stopped();
    std::vector<float> out = surface_blur_buffer(p.width, p.height, t, first, column);
    if (stop()) return CoreError::stopped();
    return write_content_back(tiles, *read, out, selection);
}

}  // namespace orvane
