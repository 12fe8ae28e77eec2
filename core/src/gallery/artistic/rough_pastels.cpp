/*
 * Sums weighted stroke samples around each pixel, one channel at a time, raises the contrast of
 * the sum by the texture's relief and writes it back multiplied by alpha. The samples come from
 * planes extracted beforehand, never from the output, so row chunks can run in any order. Within a
 * row the inner columns go through a batch kernel and the rest through a clamping loop, and both
 * fill one row of sums before that channel's pixels are written.
 */
#include "gallery/artistic/rough_pastels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_texture.h"
#include "gallery/plane_sums_kernel.h"
#include "gallery/rough_pastels_kernel.h"

namespace orvane {

std::vector<float> apply_rough_pastels(const GalleryBuffer& buffer, const GalleryTextureState& texture, float length,
                                       float detail) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::vector<float> out(buffer.pixels.begin(), buffer.pixels.end());
    if (w <= 0 || h <= 0) return out;
    const std::vector<StrokeTap> taps = rough_pastels_kernel(length, detail);
    const std::array<std::vector<float>, 3> colour = {channel_plane_rounded(buffer.pixels, 0),
                                                      channel_plane_rounded(buffer.pixels, 1),
                                                      channel_plane_rounded(buffer.pixels, 2)};
    // Columns whose every tap lies inside the row take the vector kernel a row span at a
    // time; the columns near the edges clamp their taps one by one, in the same order.
    int32_t reach_left = 0, reach_right = 0;
    std::vector<double> weights;
    for (const StrokeTap& tap : taps) {
        // A tap reads column x − dx, so a positive dx needs room on the left and a negative one on
        // the right.
        reach_left = std::max(reach_left, tap.dx);
        reach_right = std::max(reach_right, -tap.dx);
        weights.push_back(tap.weight);
    }
    // With dx from −3 to 2 and w = 10 the inner columns are 2 … 6, and column 6 still reads column
    // 9. If the row is narrower than the reach, the inner span is empty and the clamping loops
    // cover each column once.
    const int32_t inner_begin = std::min(reach_left, w), inner_end = std::max(inner_begin, w - reach_right);
    const TextureReliefPeriod period(texture);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        // Scratch belongs to the chunk, so chunks running at the same time share none of it.
        std::vector<double> sums(static_cast<size_t>(w));
        std::vector<const float*> rows(taps.size());
        std::vector<int32_t> relief(static_cast<size_t>(w));
        for (int32_t y = y0; y < y1; ++y) {
            period.row(buffer.rect.x, buffer.rect.y + y, w, relief.data());
            for (size_t c = 0; c < 3; ++c) {
                const float* plane = colour[c].data();
                const float* centre = plane + size_t(y) * size_t(w);
                const auto edge_sum = [&](int32_t x) {
                    const double a = double(centre[x]);
                    double sum = a;
                    for (const StrokeTap& tap : taps) {
                        const int32_t sx = std::clamp(x - tap.dx, 0, w - 1), sy = std::clamp(y - tap.dy, 0, h - 1);
                        // Weighting the differences from the centre leaves flat colour as it is,
                        // whatever the weights add up to.
                        sum += (double(plane[size_t(sy) * size_t(w) + size_t(sx)]) - a) * tap.weight;
                    }
                    sums[size_t(x)] = sum;
                };
                for (int32_t x = 0; x < inner_begin; ++x) edge_sum(x);
                if (inner_end > inner_begin) {
                    // Each pointer starts at its tap's sample for column inner_begin. Only the row
                    // is clamped: in this branch inner_begin equals reach_left, so no column falls
                    // below 0.
                    for (size_t t = 0; t < taps.size(); ++t)
                        rows[t] = plane + ptrdiff_t(std::clamp(y - taps[t].dy, 0, h - 1)) * w + inner_begin - taps[t].dx;
                    tap_sums_f64_kernel(rows.data(), weights.data(), taps.size(), centre + inner_begin,
                                        size_t(inner_end - inner_begin), sums.data() + inner_begin);
                }
                for (int32_t x = inner_end; x < w; ++x) edge_sum(x);
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t g = relief[size_t(x)];
                    // Unlit pixels keep the input copied into out.
                    if (g <= 0) continue;
                    // The contrast stops growing at relief 84, where 0.0053 × 84 passes 0.44.
                    // Relief 50 gives 1.265, so a sum of 156.5 becomes 40 × 1.265 + 116.5 = 167.1,
                    // stored as 167.
                    const double k = 1.0 + std::min(0.0053 * double(g), 0.44);
                    float* p = out.data() + 4 * (size_t(y) * size_t(w) + size_t(x));
                    const double v = std::clamp(std::round((sums[size_t(x)] - 116.5) * k + 116.5), 0.0, 255.0);
                    p[c] = float(v) / 255.f * p[3];
                }
            }
        }
    });
    return out;
}

}  // namespace orvane
