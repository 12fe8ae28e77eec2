// Angled Strokes: per channel the lower median along the rising diagonal (weighted by
// the dark pixels of the 3 × 3 neighbourhood) and along the falling one (the light
// pixels), then a four-neighbour sharpening.
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/diagonal_rank.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {
namespace {

// The dark threshold on R + G + B, in single precision as the filter reads it (so
// balance 100 gives 762).
int32_t dark_threshold(double balance) {
    const float t = std::floor(2.55f * float(balance) - 1.f);
    return std::isnan(t) ? 0 : 3 * int32_t(t);
}

}  // namespace

std::vector<float> apply_angled_strokes(const GalleryBuffer& buffer, double balance, uint32_t length,
                                        int32_t sharpness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height, L = int32_t(length);
    const auto planes = channel_planes_i32(buffer.pixels);
    std::vector<int32_t> sums(buffer.pixel_count());
    for (size_t i = 0; i < sums.size(); ++i) sums[i] = planes[0][i] + planes[1][i] + planes[2][i];
    const int32_t T = dark_threshold(balance);

    // The rising line of each pixel and the falling one, two samples wide (the column and
    // the one before it), ranked at the lower median.
    const int32_t half = L / 2;
    const DiagonalBand rising{-half, (L - 1) / 2, -1, L, 2, -1}, falling{-half, -(L / 2), 1, L, 2, -1};
    std::vector<uint8_t> dark_count(buffer.pixel_count());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int32_t q = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) q += clamped_at<int32_t>(sums, w, h, x + dx, y + dy) <= T;
                dark_count[size_t(y) * size_t(w) + size_t(x)] = uint8_t(q);
            }
    });
    std::array<std::vector<int32_t>, 3> stroked;
    for (size_t c = 0; c < 3 && !stop_raised(); ++c) {
        stroked[c] = diagonal_rank_plane(planes[c], w, h, rising, L - 1);
        const std::vector<int32_t> light = diagonal_rank_plane(planes[c], w, h, falling, L - 1);
        std::vector<int32_t>& dark = stroked[c];
        stoppable_for_each_index(dark.size(), [&](size_t i) {
            const int32_t q = dark_count[i];
            dark[i] = (dark[i] * q + light[i] * (9 - q) + 4) / 9;
        });
    }
    if (stop_raised()) return {};

    return write_straight_colours(buffer, [&](size_t i) {
        const int32_t x = int32_t(i % size_t(w)), y = int32_t(i / size_t(w));
        Rgb8i out{};
        for (size_t c = 0; c < 3; ++c) {
            const std::span<const int32_t> s = stroked[c];
            const int32_t b = s[i];
            const int32_t edge = 4 * b - clamped_at(s, w, h, x - 1, y) - clamped_at(s, w, h, x + 1, y) -
                                 clamped_at(s, w, h, x, y - 1) - clamped_at(s, w, h, x, y + 1);
            out[c] = std::clamp(b + ((edge * sharpness + 1) >> 2), 0, 255);
        }
        return out;
    });
}

}  // namespace orvane
