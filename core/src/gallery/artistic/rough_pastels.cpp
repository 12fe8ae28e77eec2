#include "gallery/artistic/rough_pastels.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_channel_planes.h"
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
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t g = texture_relief(texture, buffer.rect.x + x, buffer.rect.y + y);
                if (g <= 0) continue;
                const double k = 1.0 + std::min(0.0053 * double(g), 0.44);
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                float* p = out.data() + 4 * i;
                for (size_t c = 0; c < 3; ++c) {
                    const double a = double(colour[c][i]);
                    double sum = a;
                    for (const StrokeTap& tap : taps) {
                        const int32_t sx = std::clamp(x - tap.dx, 0, w - 1), sy = std::clamp(y - tap.dy, 0, h - 1);
                        sum += (double(colour[c][size_t(sy) * size_t(w) + size_t(sx)]) - a) * tap.weight;
                    }
                    const double v = std::clamp(std::round((sum - 116.5) * k + 116.5), 0.0, 255.0);
                    p[c] = float(v) / 255.f * p[3];
                }
            }
    });
    return out;
}

}  // namespace orvane
