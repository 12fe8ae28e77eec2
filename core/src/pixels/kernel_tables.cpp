/*
 * Evaluates one formula per index to build Gaussian fall-offs, a mirrored 13-tap kernel, a linear
 * fall-off, cubic samples, sine curves and an identity ramp. The functions share no state and need
 * no order of calls; each returns its own container by value.
 */
#include "pixels/kernel_tables.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::vector<float> gaussian_weights_centered(uint32_t lo, uint32_t hi, uint32_t centre, float sigma) {
    std::vector<float> out;
    const float den = sigma * 2.f * sigma;
    // The counter is wider than the bounds: with hi at the largest 32-bit value, a 32-bit counter
    // would wrap to 0 and never pass it.
    for (uint64_t i = lo; i <= hi; ++i) {
        // Converted before subtracting, since an unsigned difference would wrap for i below the
        // centre.
        const float d = float(i) - float(centre);
        out.push_back(std::exp(-(d * d) / den));
    }
    return out;
}

std::vector<float> gaussian_weight_vector(uint32_t lo, uint32_t hi, float sigma) {
    std::vector<float> out;
    const float den = sigma * 2.f * sigma;
    for (uint64_t i = lo; i <= hi; ++i) out.push_back(std::exp(-float(i * i) / den));
    return out;
}

std::vector<double> gaussian_kernel_f64(int64_t lo, int64_t hi, double sigma) {
    std::vector<double> out;
    const double den = sigma * 2.0 * sigma;
    for (int64_t i = lo; i <= hi; ++i) out.push_back(std::exp(-double(i * i) / den));
    return out;
}

std::vector<float> gaussian_kernel_f32(int32_t lo, int32_t hi) {
    std::vector<float> out;
    for (int64_t i = lo; i <= hi; ++i) out.push_back(std::exp(-float(int32_t(i) * int32_t(i)) * 0.5f));
    return out;
}

std::array<float, 13> table_kernel_taps(const std::array<uint16_t, 7>& half) {
    std::array<float, 13> taps{};
    // half[0] is the centre tap, used once; the others serve twice: i = 0 and i = 12 both read
    // half[6].
    for (int32_t i = 0; i < 13; ++i) taps[size_t(i)] = float(half[size_t(std::abs(i - 6))]) * 0.00390625f;
    return taps;
}

std::vector<float> tent_weights(uint32_t n, float r) {
    std::vector<float> out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = std::max(r - float(i), 0.f);
    return out;
}

std::vector<float> plane_as_rgba(std::span<const float> plane) {
    std::vector<float> out(plane.size() * 4, 0.f);
    for (size_t i = 0; i < plane.size(); ++i) out[i * 4] = plane[i];
    return out;
}

std::vector<CubicSample> cubic_samples_for_scale(int32_t first, int32_t end, double scale, int32_t offset) {
    std::vector<CubicSample> out;
    // The middle of an output pixel in source pixels: at scale 2 and offset 0, i = 0 samples 1.0
    // and i = 1 samples 3.0.
    for (int64_t i = first; i < end; ++i) out.push_back(cubic_weights(scale * 0.5 + double(i + offset) * scale));
    return out;
}

std::vector<float> hump_profile(uint32_t n, float amplitude, int32_t mode) {
    std::vector<float> out(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Taken at the middle of each step: n = 2 gives 0.25 and 0.75.
        const float g = (float(i) + 0.5f) / float(n);
        out[i] = mode == 0   ? amplitude * std::sin(g * 3.1415927f)
                 : mode == 1 ? amplitude * std::sin(g * 6.2831855f)
                             : amplitude * 0.5f * std::sin(g * 18.849556f);
    }
    return out;
}

std::vector<float> unit_ramp_1023() {
    std::vector<float> out(1024);
    for (int32_t i = 0; i < 1024; ++i) out[size_t(i)] = float(i) / 1023.f;
    return out;
}

}  // namespace orvane
