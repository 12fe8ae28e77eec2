/*
 * Picks between colours by comparing a fixed rate or a brightness with one hashed draw per pixel.
 * scatter_rows copies the buffer, keys each draw by document position and salt, and hands the
 * premultiplied pixel and its draw to a rule. Each rule touches only its own pixel, so the row
 * chunks can run in any order.
 */
#include "gallery/texture/grain_scatter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_hash.h"

namespace orvane {
namespace {

constexpr uint32_t kSprinklesSalt = 0x127CABF5u, kStippledSalt = 0xE6321490u;

void put_colour(float* q, const Rgb& c, float a) {
    q[0] = c.r * a;
    q[1] = c.g * a;
    q[2] = c.b * a;
    q[3] = a;
}

// Both kinds write every pixel from a per-pixel rule of the pixel and its draw.
template <class Rule>
GalleryPixels scatter_rows(const GalleryBuffer& buffer, uint32_t salt, const Rule& rule) {
    const Rect& r = buffer.rect;
    GalleryPixels out = copy_gallery_pixels(buffer);
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                float* q = out.data() + 4 * (size_t(y) * size_t(r.width) + size_t(x));
                // The rules scale colour by this alpha, so a negative value is raised to 0 before
                // they read it.
                q[3] = std::max(q[3], 0.f);
                rule(q, double(coord_hash_unit(r.x + x, r.y + y, salt)));
            }
    });
    return out;
}

}  // namespace

GalleryPixels apply_grain_sprinkles(const GalleryBuffer& buffer, const Rgb& background, double intensity,
                                    double gain) {
    const double s = intensity / 100.0;
    return scatter_rows(buffer, kSprinklesSalt, [&](float* q, double draw) {
        const float a = q[3];
        if (s > draw) put_colour(q, background, a);
        // Leaving here also skips the rounding to whole levels below, so unsprinkled pixels keep
        // their float values.
        if (gain == 1.0) return;
        std::array<double, 3> e{};
        if (a > 0.f)
            for (size_t c = 0; c < 3; ++c) e[c] = std::round(255.0 * double(q[c] / a));
        const double m = std::max({e[0], e[1], e[2]});
        // The largest channel is stretched about 128 and the others follow by the same ratio: with
        // gain 2, (150, 75, 0) has m = 150 and v = 172, giving (172, 86, 0).
        const double v = std::floor(std::clamp(gain * (m - 128.0) + 128.0, 0.0, 255.0) + 0.5);
        for (size_t c = 0; c < 3; ++c) {
            const double level = m > 0.0 ? std::floor(e[c] * v / m + 1e-9) : v;
            q[c] = float(level) / 255.f * a;
        }
    });
}

GalleryPixels apply_grain_stippled(const GalleryBuffer& buffer, const Rgb& foreground, const Rgb& background,
                                   double intensity, double gain) {
    return scatter_rows(buffer, kStippledSalt, [&](float* q, double draw) {
        const float a = q[3];
        std::array<double, 3> c{};
        if (a > 0.f)
            for (size_t i = 0; i < 3; ++i) c[i] = 255.0 * double(q[i] / a);
        const double m = std::max({c[0], c[1], c[2]});
        const double w = m > 0.0 ? std::clamp((m - 128.0) * gain + 128.0, 0.0, 255.0) / m : 0.0;
        // At gain 1 and intensity 50 a grey of 102 gives level 101, and (101 + 101 - 100) / 255 =
        // 0.4 is what the draw must stay below for the background colour.
        const double level = (c[0] + c[1] + c[2]) / 3.0 * w - 1.0;
        put_colour(q, (std::max(level, 0.0) + 101.0 - 2.0 * intensity) / 255.0 > draw ? background : foreground, a);
    });
}

}  // namespace orvane
