/*
 * Provides the colour arithmetic for single pixels: unpremultiplying to a byte, changing
 * brightness in integer HSV, and clamped table reads. The functions keep no state.
 */
#include "gallery/gallery_colour.h"

#include <algorithm>
#include <cmath>

namespace orvane {

int32_t straight_byte(float c, float a) {
    if (!(a > 0.f)) return 0;
    const float v = std::round(c / a * 255.f);
    // NaN fails this test and becomes 0; the next line tests the upper end before the cast, so
    // infinity never reaches it.
    if (!(v > 0.f)) return 0;
    return v >= 255.f ? 255 : int32_t(v);
}

Rgb8i replace_hsv_value(const Rgb8i& colour, uint32_t value) {
    const int32_t v = int32_t(std::min<uint32_t>(value, 255));
    const int32_t r = colour[0], g = colour[1], b = colour[2];
    const int32_t mx = std::max({r, g, b});
    const int32_t mn = std::min({r, g, b});
    if (mx == mn) return {v, v, v};
    const int32_t d = mx - mn;
    // Rounded to nearest. (200, 100, 50) with value 100 gives s 191, h 14, sector 0 and f 84, then
    // p 25 and t 50: (100, 50, 25).
    const int32_t s = (255 * d + mx / 2) / mx;
    int32_t h;
    if (r == mx)
        h = 43 * (g - b) / d;
    else if (g == mx)
        h = 43 * (b - r) / d + 85;
    else
        h = 43 * (r - g) / d + 170;
    h &= 0xFF;  // a negative hue wraps to 256 + h
    const int32_t sector = h / 43;
    const int32_t f = (h % 43) * 6;
    const int32_t p = ((255 - s) * v) >> 8;
    const int32_t q = (v * (65535 - f * s)) >> 16;
    const int32_t t = (v * (65535 - (255 - f) * s)) >> 16;
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

float gallery_table_component(const GalleryColourTable& table, int64_t x, int64_t y, size_t k) {
    // An empty table must leave here, because width - 1 would wrap around in the clamps below.
    if (table.width == 0 || table.height == 0 || k > 2) return 0.f;
    const size_t cx = size_t(std::clamp<int64_t>(x, 0, int64_t(table.width - 1)));
    const size_t cy = size_t(std::clamp<int64_t>(y, 0, int64_t(table.height - 1)));
    const size_t at = (cy * table.stride + cx) * 3 + k;
    return at < table.values.size() ? table.values[at] : 0.f;
}

}  // namespace orvane
