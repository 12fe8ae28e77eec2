/*
 * Scales the colour of RGBA pixels above a luminance threshold in one pass, in place.
 */
#include "layers/specular_boost.h"

#include <algorithm>

namespace orvane {

void boost_specular_highlights(std::span<float> pixels, float brightness, float threshold) {
    if (!(brightness > 0.f)) return;
    const float t = threshold / 100.f;
    // The floor of 0.01 keeps the division below finite at threshold 100.
    const float d = std::max(1.f - t, 0.01f);
    const float k = brightness / 100.f * 1.5f;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        float* p = pixels.data() + i;
        const float a = p[3];
        if (!(a > 0.f)) continue;
        const float luma = 0.299f * p[0] / a + 0.587f * p[1] / a + 0.114f * p[2] / a;
        if (!(luma > t)) continue;
        const float s = (luma - t) / d;
        // Brightness 100, threshold 50, luma 1: k 1.5, s 1, gain 2.5.
        const float gain = 1.f + k * (s * s);
        for (int c = 0; c < 3; ++c) p[c] *= gain;
    }
}

}  // namespace orvane
