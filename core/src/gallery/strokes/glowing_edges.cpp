// Glowing Edges: every channel becomes the range of its median-smoothed plane over a
// small window times brightness / 2, so flat areas go black and edges light up.
#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_rank.h"
#include "gallery/strokes/stroke_filters.h"

namespace orvane {

std::vector<float> apply_glowing_edges(const GalleryBuffer& buffer, uint32_t width, float brightness,
                                       uint32_t smoothness) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    const int32_t before = int32_t(width - width / 2), after = int32_t(width / 2);
    std::vector<float> out(buffer.pixels.size(), 0.f);
    // One channel's planes at a time: they are released before the next is built.
    for (int c = 0; c < 3; ++c) {
        const std::vector<float> median = median_plane(channel_plane_rounded(buffer.pixels, c), w, h, int32_t(smoothness));
        const std::vector<float> hi = extreme_filter_plane(median, w, h, before, after, true);
        const std::vector<float> lo = extreme_filter_plane(median, w, h, before, after, false);
        stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
            for (size_t i = size_t(y0) * size_t(w); i < size_t(y1) * size_t(w); ++i) {
                const float a = buffer.pixels[4 * i + 3];
                if (!(a > 0.f)) continue;
                const float e = std::min(std::floor((hi[i] - lo[i]) * brightness * 0.5f + 0.5f) / 255.f, 1.f);
                out[4 * i + size_t(c)] = e * a;
                out[4 * i + 3] = a;
            }
        });
        if (stop_raised()) return {};
    }
    return out;
}

}  // namespace orvane
