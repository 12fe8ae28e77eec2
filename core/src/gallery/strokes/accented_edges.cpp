// Accented Edges: the median-smoothed colour keeps its hue and saturation while its value
// moves by the local range of the value times (brightness − 25) / 4.
#include <array>
#include <cmath>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {

std::vector<float> apply_accented_edges(const GalleryBuffer& buffer, uint32_t width, double brightness,
                                        uint32_t smoothness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::array<std::vector<float>, 3> medians;
    for (int c = 0; c < 3; ++c) {
        // A stopped plane pass still allocates its planes: the next channel is not begun.
        if (stop_raised()) return {};
        medians[size_t(c)] = median_plane(channel_plane_rounded(buffer.pixels, c), w, h, int32_t(smoothness));
    }
    if (stop_raised()) return {};
    std::vector<float> value(buffer.pixel_count());
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i)
            value[i] = std::fmax(std::fmax(medians[0][i], medians[1][i]), medians[2][i]);
    });
    if (stop_raised()) return {};
    const int32_t before = int32_t(width - width / 2), after = int32_t(width / 2);
    const std::vector<float> hi = extreme_filter_plane(value, w, h, before, after, true);
    const std::vector<float> lo = extreme_filter_plane(value, w, h, before, after, false);
    if (stop_raised()) return {};
    const float k = (float(brightness) - 25.f) * 0.25f;

    return write_straight_colours(buffer, [&](size_t i) {
        const float v = std::clamp(value[i] + std::round((hi[i] - lo[i]) * k), 0.f, 255.f);
        Rgb8i colour{};
        for (size_t c = 0; c < 3; ++c) colour[c] = std::max(int32_t(medians[c][i]), 0);
        return replace_hsv_value(colour, uint32_t(v));
    });
}

}  // namespace orvane
