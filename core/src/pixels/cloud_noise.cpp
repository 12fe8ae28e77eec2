/*
 * Builds fractal noise by hashing the four lattice corners around the point and blending them,
 * once per octave. Each octave halves the amplitude and doubles the frequency of the one before.
 */
#include "pixels/cloud_noise.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/unit_hash.h"

namespace orvane {

float cloud_noise(float x, float y, uint32_t seed) {
    uint32_t s = seed * 0xCB1AB31Fu;
    float sum = 0.f, amplitude = 0.5f, frequency = 0.0078125f;
    for (int octave = 0; octave < 7; ++octave) {
        const float fx = x * frequency, fy = y * frequency;
        const int32_t ix = to_i32(std::floor(fx)), iy = to_i32(std::floor(fy));
        const float tx = fx - float(ix), ty = fy - float(iy);
        // This curve is flat at 0 and 1, so neighbouring cells join without a crease; 0.25 maps to
        // 0.15625.
        const float sx = (3.f - 2.f * tx) * tx * tx, sy = (3.f - 2.f * ty) * ty * ty;
        // Unsigned products wrap, so negative cells are well defined, and adjacent cells compute
        // the same hash for a shared corner.
        const uint32_t hx0 = uint32_t(ix) * 0x8DA6B343u, hx1 = (uint32_t(ix) + 1u) * 0x8DA6B343u;
        const uint32_t hy0 = uint32_t(iy) * 0xD8163841u, hy1 = (uint32_t(iy) + 1u) * 0xD8163841u;
        const float p = unit_hash(hx0 ^ hy0 ^ s), q = unit_hash(hx1 ^ hy0 ^ s);
        const float r = unit_hash(hx0 ^ hy1 ^ s), t = unit_hash(hx1 ^ hy1 ^ s);
        const float bottom = p * (1.f - sx) + q * sx;
        const float top = r * (1.f - sx) + t * sx;
        sum = sum + (bottom * (1.f - sy) + top * sy) * amplitude;
        amplitude *= 0.5f;
        frequency *= 2.f;
        // A new salt keeps octaves from reusing the same corner values.
        s += 0xBEEADBF1u;
    }
    // The amplitudes add up to 127/128, slightly more than 0.99, so the clamp is needed.
    return std::clamp(sum / 0.99f, 0.f, 1.f);
}

}  // namespace orvane
