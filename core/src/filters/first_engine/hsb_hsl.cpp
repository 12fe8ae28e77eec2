/*
 * Converts pixels between colour models by way of whole-number RGB. A pixel is quantised to 0 …
 * 255, decoded from the input model to RGB, encoded into the output model and scaled back to
 * floats. Hue uses the same 256-step circle in both directions, with red at 0, green near 85 and
 * blue near 171. The integer roundings are part of the result, so changing one shifts output
 * levels.
 */
#include "filters/first_engine/hsb_hsl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "filters/filter_region.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

// The edges of the hue ramp; not a straight line, used as listed.
constexpr std::array<int32_t, 42> kHueRamp = {0,   7,   14,  21,  28,  34,  40,  47,  53,  59,  65,  71,  76,  82,
                                              88,  93,  99,  104, 110, 115, 121, 126, 132, 137, 142, 148, 153, 159,
                                              165, 170, 176, 182, 187, 193, 199, 205, 211, 218, 224, 231, 237, 244};

// Red's share at hue x: full around 0, falling over 44 … 85, zero up to 171, rising again to 212.
// Both table reads stay within 0 … 41, for example x = 44 reads entry 41 and x = 172 reads entry
// 1.
int32_t ramp(int32_t x) {
    if (x <= 43 || x >= 213) return 255;
    if (x <= 85) return kHueRamp[size_t(85 - x)];
    if (x <= 171) return 0;
    return kHueRamp[size_t(x - 171)];
}

int32_t quantise(float v) {
    if (!(v > 0.f)) return 0;  // NaN too
    return int32_t(std::min(v, 1.f) * 255.f + 0.5f);
}

// Green and blue use red's ramp turned by a third of the circle. At h = 85 the three ramp
// positions are 85, 0 and 170, which gives pure green. Adding 127 before dividing by 255 rounds to
// the nearest level.
std::array<int32_t, 3> from_hue(int32_t h, int32_t lo, int32_t span) {
    return {lo + (ramp(h) * span + 127) / 255, lo + (ramp((h + 171) % 256) * span + 127) / 255,
            lo + (ramp((h + 85) % 256) * span + 127) / 255};
}

std::array<int32_t, 3> decode(const std::array<int32_t, 3>& q, int32_t input) {
    if (input == 1) {
        // The lowest channel is brightness times the missing saturation: saturation 128 and
        // brightness 200 give (127 * 200 + 127) / 255 = 100, so the channels span 100 … 200.
        const int32_t lo = ((255 - q[1]) * q[2] + 127) / 255;
        return from_hue(q[0], lo, q[2] - lo);
    }
    if (input == 2) {
        const int32_t l = q[2];
        const int32_t x = std::min(l, 255 - l) * q[1];
        // The cap is needed: l = 128 at saturation 255 gives x = 32385 and 128 + 128 = 256. The
        // matching low end is 128 - 127 = 1.
        const int32_t hi = std::min(255, l + (x + 127) / 254);
        const int32_t lo = l - x / 254;
        return from_hue(q[0], lo, hi - lo);
    }
    return q;
}

// Needs c above 0; encode handles greys before calling. Red is tested first, so yellow, where red
// equals green, gets d = 1 and hue 43.
int32_t hue_of(int32_t r, int32_t g, int32_t b, int32_t mx, int32_t c) {
    double d;
    if (r == mx) {
        d = std::fmod(double(g - b) / double(c), 6.0);
        if (d < 0) d += 6.0;
    } else if (g == mx) {
        d = double(b - r) / double(c) + 2.0;
    } else {
        d = double(r - g) / double(c) + 4.0;
    }
    // Rounding can reach 256, which is hue 0 again: (255, 0, 1) gives d of about 5.996 and 256.3
    // before truncation.
    return int32_t(std::trunc(d * 256.0 / 6.0 + 0.5)) % 256;
}

std::array<int32_t, 3> encode(const std::array<int32_t, 3>& rgb, int32_t order) {
    const auto [r, g, b] = rgb;
    const int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b}), c = mx - mn;
    if (order == 1) {
        if (mx == 0) return {0, 0, 0};
        // Saturation is scaled by 256, so a fully saturated colour, c equal to mx, would give 256
        // without the cap.
        return {c == 0 ? 0 : hue_of(r, g, b, mx, c), std::min(255, c * 256 / mx), mx};
    }
    if (order == 2) {
        const int32_t sum = mx + mn;
        // Odd sums round away from the middle: 255 gives 127 and 257 gives 129.
        const int32_t l = sum > 255 ? (sum + 1) / 2 : sum / 2;
        if (mx == mn) return {0, 0, l};
        // With mx and mn different, the sum lies strictly between 0 and 510, so the divisor cannot
        // be zero.
        return {hue_of(r, g, b, mx, c), std::min(255, c * 256 / std::min(510 - sum, sum)), l};
    }
    return rgb;
}

}  // namespace

Rgba hsb_hsl_convert_pixel(const Rgba& pixel, int32_t input, int32_t order) {
    if (input == 0 && order == 0) return pixel;
    const std::array<int32_t, 3> out = encode(decode({quantise(pixel.r), quantise(pixel.g), quantise(pixel.b)}, input), order);
    return Rgba{float(out[0]) / 255.f, float(out[1]) / 255.f, float(out[2]) / 255.f, pixel.a};
}

ApplyOpResult hsb_hsl_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext&) {
    const auto mode = [&](const char* key) {
        const float v = param_or_zero(params, key);
        // NaN fails v == v, and the size limit keeps the conversion to int32_t defined; both cases
        // fall back to mode 0.
        return v == v && std::abs(v) < 1e9f ? int32_t(v) : 0;
    };
    const int32_t input = mode("input"), order = mode("order");
    return map_layer_pixels_in_selection(tiles, selection, [=](float* rgba, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float* p = rgba + 4 * i;
            const Rgba out = hsb_hsl_convert_pixel(Rgba{p[0], p[1], p[2], p[3]}, input, order);
            p[0] = out.r;
            p[1] = out.g;
            p[2] = out.b;
        }
    });
}

}  // namespace orvane
