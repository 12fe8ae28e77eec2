/*
 * Computes for each pixel the share w of the picture that is kept; the background colour fills the
 * rest. A luminance plane is built and blurred over the whole buffer first. The row chunks then
 * combine it with the two factors, add the grain and write premultiplied output with the input's
 * alpha.
 */
#include "gallery/texture/diffuse_glow.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_planes.h"

namespace orvane {

// The slope changes along the way: 2 gives 4, 12 gives 6, 15 gives 7.2 and 16 gives 8; from there
// each unit adds 2.
double diffuse_glow_factor(int32_t g) {
    if (g < 1) return 0.0;
    if (g == 1) return 3.0;
    if (g <= 12) return (g - 2) * 0.2 + 4.0;
    if (g <= 15) return (g - 12) * 0.4 + 6.0;
    return (g - 16) * 2.0 + 8.0;
}

double diffuse_clear_factor(int32_t c) {
    if (c <= 3) return std::max(c, 0) * 0.25;
    if (c <= 15) return (c - 4) * 0.1 + 0.9;
    if (c == 16) return 2.25;
    if (c == 17) return 2.5;
    return (c - 18) * 0.5 + 3.0;
}

std::vector<float> apply_diffuse_glow(const GalleryBuffer& buffer, float graininess, int32_t glow, int32_t clear,
                                      const Rgb& background) {
    const Rect& r = buffer.rect;
    const size_t n = buffer.pixel_count();
    std::vector<float> luminance(n, 0.f);
    for (size_t i = 0; i < n; ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        const float a = p[3];
        // Three channels times 85 put white at 255; transparent pixels stay 0.
        if (a > 0.f) luminance[i] = 85.f * (p[0] / a + p[1] / a + p[2] / a);
    }
    const std::vector<float> blurred =
        box_mean_f32(box_mean_f32(luminance, r.width, r.height, 12), r.width, r.height, 12);
    const double e = diffuse_glow_factor(glow), k = diffuse_clear_factor(clear);
    const float bg[3] = {background.r, background.g, background.b};
    std::vector<float> out(buffer.pixels.size(), 0.f);
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const size_t i = size_t(y) * size_t(r.width) + size_t(x);
                // Glow 16 and clear 4 give the factors 8 and 0.9: a blurred luminance of 64 yields
                // w = 0.45, and 128 yields 0.
                double w = std::clamp((1.0 - double(blurred[i]) * e / 1024.0) * k, 0.0, 1.0);
                if (graininess > 0.f) {
                    // Hashes r.x + x rather than the buffer index, so a pixel keeps its grain when
                    // the buffer covers another rectangle.
                    const double u = coord_hash_unit(r.x + x, r.y + y, 0x8E27B469u);
                    const double h = std::min(std::floor(u * 256.0), 255.0);
                    w = std::clamp(w + std::trunc(double(graininess) * (128.0 - h) / 20.0) / 255.0, 0.0, 1.0);
                }
                w = std::min(w + 0.00001, 1.0);
                const float* p = buffer.pixels.data() + 4 * i;
                float* q = out.data() + 4 * i;
                const float a = p[3];
                for (int c = 0; c < 3; ++c) {
                    const double straight = a > 0.f ? double(p[c] / a) : 0.0;
                    q[c] = float(double(bg[c]) * (1.0 - w) + straight * w) * a;
                }
                q[3] = a;
            }
    });
    return out;
}

}  // namespace orvane
