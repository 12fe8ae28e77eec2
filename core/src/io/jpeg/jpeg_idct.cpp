#include "io/jpeg/jpeg_idct.h"

#include <cmath>
#include <numbers>

namespace orvane {

const std::array<std::array<float, 8>, 8>& idct_basis_table() {
    // A function-local static: initialised once, safely when several threads ask at once.
    static const std::array<std::array<float, 8>, 8> c = [] {
        std::array<std::array<float, 8>, 8> t{};
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x) {
                const double a = u == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
                t[size_t(u)][size_t(x)] = float(a / 2.0 * std::cos((2 * x + 1) * u * std::numbers::pi / 16.0));
            }
        return t;
    }();
    return c;
}

void dequantize_block(const int16_t* coefficients, const uint16_t* quant, int32_t* out) {
    for (size_t i = 0; i < 64; ++i) out[i] = int32_t(coefficients[i]) * int32_t(quant[i]);
}

void idct_block_8x8(const int32_t* f, uint8_t* dst, size_t stride) {
    const auto& c = idct_basis_table();
    float t[8][8] = {};
    bool column_used[8] = {};
    // Vertical pass over the non-zero coefficients only.
    for (size_t v = 0; v < 8; ++v)
        for (size_t u = 0; u < 8; ++u) {
            const int32_t q = f[v * 8 + u];
            if (q == 0) continue;
            column_used[u] = true;
            const float fv = float(q);
            for (size_t y = 0; y < 8; ++y) t[y][u] += c[v][y] * fv;
        }
    // Horizontal pass. Columns that hold only zeros add ±0 to each sum, which changes no
    // sample, so they are left out.
    size_t used[8];
    size_t n_used = 0;
    for (size_t u = 0; u < 8; ++u)
        if (column_used[u]) used[n_used++] = u;
    for (size_t y = 0; y < 8; ++y) {
        uint8_t* row = dst + y * stride;
        for (size_t x = 0; x < 8; ++x) {
            float s = 0.f;
            for (size_t i = 0; i < n_used; ++i) s += t[y][used[i]] * c[used[i]][x];
            float v = std::floor(s + 128.5f);
            v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
            row[x] = uint8_t(v);
        }
    }
}

}  // namespace orvane
