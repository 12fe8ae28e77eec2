#include "selection/color_range_weight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

int32_t floor_div(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

float channel_falloff(int32_t c, int32_t lo, int32_t hi, int32_t half_width) {
    const int32_t d = std::clamp(c, lo, hi);
    if (c == d) return 1.f;
    const int32_t dist = std::abs(c - d);
    if (dist >= half_width) return 0.f;
    const int32_t s = c < d ? -1 : 1;
    const int32_t half = std::abs(floor_div(2 * d + s * half_width, 2) - d);
    if (dist <= half) {
        const float t = 0.5f * float(dist) / float(half);
        return 1.f - 2.f * t * t;
    }
    const float t = 0.5f * float(half_width - dist) / float(half_width - half);
    return 2.f * t * t;
}

}  // namespace

RoundedLab rounded_lab_of_color(float r, float g, float b) {
    const Rgb3 lab = srgb_to_lab(r, g, b);
    return {int32_t(std::floor(lab[0] * 2.55f + 0.5f)), int32_t(std::floor(lab[1] + 0.5f)),
            int32_t(std::floor(lab[2] + 0.5f))};
}

ColorRangeSpec color_range_around(float fuzziness, const RoundedLab& lab) {
    return ColorRangeSpec{int32_t(std::floor(fuzziness + 0.5f)), int32_t(std::floor(fuzziness / 3.f + 0.5f)), lab,
                          lab};
}

float lab_box_falloff(const ColorRangeSpec& spec, const RoundedLab& lab) {
    float w = channel_falloff(lab[0], spec.low[0], spec.high[0], spec.fuzz_l);
    for (size_t c = 1; c < 3; ++c) w = std::min(w, channel_falloff(lab[c], spec.low[c], spec.high[c], spec.fuzz_ab));
    return w;
}

float color_range_weight(const ColorRangeSpec& spec, const Rgba& pixel) {
    const auto unit = [](float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; };
    return lab_box_falloff(spec, rounded_lab_of_color(unit(pixel.r), unit(pixel.g), unit(pixel.b)));
}

}  // namespace orvane
