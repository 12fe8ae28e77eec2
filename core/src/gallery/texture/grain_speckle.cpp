/*
 * Works on straight byte colours: the largest channel of each pixel forms a value plane, which is
 * sharpened into a second plane and then reduced by a 2 × 2 minimum. The result replaces the value
 * of the original colour, which is premultiplied again by its own alpha. The minimum reads the row
 * above its chunk, so the sharpening pass must have finished over the whole plane before it
 * starts.
 */
#include "gallery/texture/grain_speckle.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_colour.h"

namespace orvane {

std::vector<float> apply_grain_speckle(const GalleryBuffer& buffer, double intensity, std::optional<double> gain) {
    const Rect& r = buffer.rect;
    const int32_t w = r.width, h = r.height;
    const size_t n = buffer.pixel_count();
    std::vector<Rgb8i> colours(n);
    std::vector<double> value(n), sharp(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = buffer.pixels.data() + 4 * i;
        for (size_t c = 0; c < 3; ++c) colours[i][c] = straight_byte(p[c], p[3]);
        value[i] = double(std::max({colours[i][0], colours[i][1], colours[i][2]}));
    }
    const double k = intensity / 20.0 + 1.0;
    const auto v = [&](int32_t x, int32_t y) {
        return value[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // The difference is 0 on flat areas, which keep their value. A pixel of 100 among
                // neighbours of 90 gives 40, so at intensity 0, where k is 1, it becomes 140.
                const double edge = 4.0 * v(x, y) - v(x, y - 1) - v(x, y + 1) - v(x - 1, y) - v(x + 1, y);
                sharp[size_t(y) * size_t(w) + size_t(x)] = std::clamp(edge * k + v(x, y), 0.0, 255.0);
            }
    });
    // Only the low side needs clamping, because the minimum reads no further right or down than
    // the pixel itself.
    const auto s = [&](int32_t x, int32_t y) { return sharp[size_t(std::max(y, 0)) * size_t(w) + size_t(std::max(x, 0))]; };
    std::vector<float> out(buffer.pixels.size(), 0.f);
    stoppable_row_chunks(h, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const double eroded = std::min({s(x, y), s(x - 1, y), s(x, y - 1), s(x - 1, y - 1)});
                const double level =
                    gain ? std::ceil(std::clamp((std::floor(eroded) - 64.0) * *gain + 128.0, 0.0, 255.0) - 0.5)
                         : std::floor(eroded);
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const Rgb8i colour = replace_hsv_value(colours[i], uint32_t(level));
                const float a = std::max(buffer.pixels[4 * i + 3], 0.f);
                float* q = out.data() + 4 * i;
                for (size_t c = 0; c < 3; ++c) q[c] = float(colour[c]) / 255.f * a;
                q[3] = a;
            }
    });
    return out;
}

}  // namespace orvane
