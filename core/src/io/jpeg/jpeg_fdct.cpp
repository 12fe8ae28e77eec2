/*
 * Turns one 8 × 8 block of samples into quantised DCT coefficients. The cosine matrix is built on
 * first use and shared afterwards; the block is transformed along its columns, then along its
 * rows, and each coefficient is divided and rounded as soon as it is known.
 */
#include "io/jpeg/jpeg_fdct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numeric.h"

namespace orvane {

const std::array<std::array<float, 8>, 8>& jpeg_fdct_matrix() {
    static const std::array<std::array<float, 8>, 8> m = [] {
        std::array<std::array<float, 8>, 8> t{};
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n) {
                const double c = k == 0 ? std::sqrt(1.0 / 8.0) : 0.5;
                t[size_t(k)][size_t(n)] = float(c * std::cos((2 * n + 1) * k * std::numbers::pi / 16.0));
            }
        return t;
    }();
    return m;
}

void fdct_quantize_block(const std::array<float, 64>& x, const JpegQuantTables& tables,
                         std::array<int16_t, 64>& out) {
    const auto& m = jpeg_fdct_matrix();
    // tmp = M · X, then F = tmp · Mᵀ.
    float tmp[64];
    for (size_t k = 0; k < 8; ++k)
        for (size_t j = 0; j < 8; ++j) {
            float s = 0.f;
            for (size_t i = 0; i < 8; ++i) s += m[k][i] * x[i * 8 + j];
            tmp[k * 8 + j] = s;
        }
    for (size_t k = 0; k < 8; ++k)
        for (size_t l = 0; l < 8; ++l) {
            float f = 0.f;
            for (size_t j = 0; j < 8; ++j) f += tmp[k * 8 + j] * m[l][j];
            const size_t i = k * 8 + l;
            const float q = float(tables.divisor[i]);
            if (i == 0) {
                // The DC coefficient skips the dead zone, so a small average level is rounded, not
                // dropped.
                out[0] = int16_t(std::clamp(round_to_i32(f / q), -1024, 1023));
            } else if (float(tables.dead_zone[i]) * 0.5f > std::fabs(f)) {
                // Half the stored value is the threshold: with a dead_zone of 20, 9.9 becomes 0
                // while 10 goes on to the division.
                out[i] = 0;
            } else {
                // ±1023 keeps an AC value within 10 magnitude bits; -1024 would need 11.
                out[i] = int16_t(std::clamp(round_to_i32(f / q), -1023, 1023));
            }
        }
}

}  // namespace orvane
