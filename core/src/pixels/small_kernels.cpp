/*
 * Builds small tables and displacement maps from filter parameters. The functions are independent
 * of one another, keep no state and return a new list, or a single margin, computed from their
 * arguments. The inclusive lo … hi ranges give an empty list when lo exceeds hi, and their 64-bit
 * counters let the 32-bit bounds reach the type's maximum without overflow.
 */
#include "pixels/small_kernels.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "pixels/cloud_noise.h"
#include "pixels/unit_hash.h"

namespace orvane {

namespace {

// NaN becomes 0, as converting it to a byte would be undefined.
uint8_t map_byte(float v) {
    const float c = v != v ? 0.f : std::clamp(v, 0.f, 1.f);
    return uint8_t(std::clamp(std::round(c * 255.f), 0.f, 255.f));
}

}  // namespace

// Each pixel depends only on its own index, so a map may be built in separate ranges and joined in
// order.
std::vector<DisplaceBytes> displace_builtin_map(size_t first, size_t end, int32_t width, int32_t kind, float size,
                                                std::span<const float> layer, int32_t layer_width,
                                                int32_t layer_height) {
    std::vector<DisplaceBytes> out;
    if (width <= 0 || end <= first) return out;
    out.reserve(end - first);
    const float m = std::max(size, 0.01f);
    for (size_t i = first; i < end; ++i) {
        const int64_t x = int64_t(i % size_t(width)), y = int64_t(i / size_t(width));
        if (kind == 0) {
            float luma = 0.f;
            if (layer_width > 0 && layer_height > 0) {
                const int64_t lx = std::min<int64_t>(x, layer_width - 1), ly = std::min<int64_t>(y, layer_height - 1);
                const float* p = layer.data() + (size_t(ly) * size_t(layer_width) + size_t(lx)) * 4;
                // Colour is divided by alpha to undo the premultiplication: red 0.4 at alpha 0.4
                // is full red, luma 0.299, byte 76. Where alpha is 0 the luma stays 0, which
                // avoids the division.
                if (p[3] > 0.f) luma = (p[1] / p[3]) * 0.587f + (p[0] / p[3]) * 0.299f + (p[2] / p[3]) * 0.114f;
            }
            out.push_back({map_byte(luma), map_byte(luma)});
        } else if (kind == 1) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float c1 = cloud_noise(fx / m * 128.f, fy / m * 128.f, 11);
            // The second channel samples a shifted place with another third argument, so the two
            // do not move together.
            const float c2 = cloud_noise((fx + 40.f * size) / m * 128.f, (fy + 17.f * size) / m * 128.f, 23);
            out.push_back({map_byte(c1), map_byte(c2)});
        } else {
            const int32_t cx = to_i32((float(x) + 0.5f) / size * 8.f), cy = to_i32((float(y) + 0.5f) / size * 8.f);
            // All pixels of a cell share h, and the two different XOR constants give each channel
            // its own value. At size 16 a cell is 2 pixels wide.
            const uint32_t h = (uint32_t(cx) * 0x8DA6B343u) ^ (uint32_t(cy) * 0xD8163841u);
            out.push_back({map_byte(unit_hash(h ^ 0xF7857F9Bu)), map_byte(unit_hash(h ^ 0x23F04C17u))});
        }
    }
    return out;
}

// The peak is 1 at i = 5; the weights are not normalised.
std::vector<double> grain_kernel_weights(int32_t lo, int32_t hi) {
    std::vector<double> out;
    for (int64_t i = lo; i <= hi; ++i) {
        const double t = (double(i) - 5.0) / 1.75;
        out.push_back(std::exp(-0.5 * (t * t)));
    }
    return out;
}

// Sigma must not be 0: i = 0 would give 0 / 0, a NaN weight. The sum is not normalised.
std::vector<float> smart_blur_weights(int32_t lo, int32_t hi, float sigma) {
    std::vector<float> out;
    for (int64_t i = lo; i <= hi; ++i) {
        const float t = float(i) / sigma;
        out.push_back(std::exp(t * t * -0.5f));
    }
    return out;
}

std::vector<std::pair<int64_t, int64_t>> disc_row_half_widths(int64_t lo, int64_t hi, float r) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (int64_t i = lo; i <= hi; ++i) {
        const float q = float(i * i);
        // For r = 2.5, row 0 gives 2 and row 2 gives √2.25 = 1.5, so 1. Rows outside the disc stay
        // in the list with half-width 0.
        out.emplace_back(i, saturate_cast<int64_t>(std::sqrt(std::max(r * r - q, 0.f))));
    }
    return out;
}

std::vector<CubicSample> mirrored_cubic_samples(int32_t lo, int32_t hi, int32_t a, int32_t b, int32_t offset,
                                                double scale) {
    std::vector<CubicSample> out;
    for (int64_t i = lo; i <= hi; ++i) {
        const int64_t j = std::clamp<int64_t>(i, a, b);
        out.push_back(cubic_weights(-(scale * 0.5 + double(j + offset) * scale)));
    }
    return out;
}

int32_t range_margin(std::span<const std::array<float, 4>> records, int32_t start) {
    int32_t m = start;
    for (const auto& r : records) {
        const float lo = r[1], hi = r[2];
        const float reach = std::fmax(hi, -lo);  // a NaN side gives the other
        const int32_t whole = to_i32(std::ceil(reach));
        // A record from −2.3 to 1.5 reaches 2.3, rounded up to 3, plus one is 4. The addition is
        // unsigned because signed overflow would be undefined.
        m = std::max(m, int32_t(uint32_t(whole) + 1u));
    }
    return m;
}

}  // namespace orvane
