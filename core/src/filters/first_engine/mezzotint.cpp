/*
 * Turns each colour channel of the visible pixels into 0 or 1 by comparing a random threshold with
 * a probability read from the channel's value. The type picks one row of kShapes for the screen
 * and the same row of kToneCurves. Before any pixel is touched, the screen is sampled into a
 * cumulative table, which evens out its spread of values so that the tone curve sets the share of
 * ones. Table and pixel loop both go through bucket, so their scales always match.
 */
#include "filters/first_engine/mezzotint.h"

#include <algorithm>
#include <cmath>

#include "filters/filter_region.h"
#include "filters/first_engine/engine_frame.h"

namespace orvane {
namespace {

struct ScreenShape {
    float sx, sy, mix;
};

constexpr ScreenShape kShapes[10] = {{1.5f, 1.5f, 0.5f},  {1.25f, 1.25f, 0.3f}, {1.5f, 2.5f, 0.2f}, {5, 1, 0.1f},
                                     {7, 1, 0.08f},       {12, 1, 0.04f},       {1.5f, 1.5f, 0.2f}, {1.5f, 1.5f, 0.5f},
                                     {6, 1.5f, 0.08f},    {9, 1.5f, 0.06f}};

// The probability of a 1 at the levels 0, 16, …, 240, 255.
constexpr float kToneCurves[10][17] = {
    {0.17f, 0.19f, 0.22f, 0.24f, 0.28f, 0.32f, 0.36f, 0.43f, 0.51f, 0.58f, 0.63f, 0.68f, 0.73f, 0.75f, 0.79f, 0.82f, 0.83f},
    {0.06f, 0.07f, 0.10f, 0.12f, 0.16f, 0.23f, 0.29f, 0.38f, 0.50f, 0.61f, 0.71f, 0.77f, 0.83f, 0.86f, 0.89f, 0.92f, 0.94f},
    {0.08f, 0.09f, 0.11f, 0.14f, 0.17f, 0.21f, 0.30f, 0.38f, 0.51f, 0.61f, 0.71f, 0.77f, 0.84f, 0.88f, 0.89f, 0.90f, 0.93f},
    {0.05f, 0.05f, 0.08f, 0.09f, 0.13f, 0.19f, 0.27f, 0.37f, 0.52f, 0.67f, 0.78f, 0.84f, 0.88f, 0.90f, 0.94f, 0.95f, 0.96f},
    {0.01f, 0.01f, 0.01f, 0.03f, 0.05f, 0.10f, 0.20f, 0.30f, 0.52f, 0.72f, 0.85f, 0.92f, 0.96f, 0.98f, 0.99f, 0.99f, 1.00f},
    {0.00f, 0.00f, 0.00f, 0.00f, 0.01f, 0.04f, 0.07f, 0.19f, 0.47f, 0.77f, 0.93f, 0.97f, 0.99f, 1.00f, 1.00f, 1.00f, 1.00f},
    {0.10f, 0.13f, 0.15f, 0.18f, 0.21f, 0.25f, 0.31f, 0.37f, 0.49f, 0.59f, 0.68f, 0.74f, 0.78f, 0.83f, 0.84f, 0.85f, 0.89f},
    {0.17f, 0.18f, 0.21f, 0.24f, 0.28f, 0.32f, 0.37f, 0.43f, 0.49f, 0.57f, 0.64f, 0.68f, 0.73f, 0.76f, 0.78f, 0.81f, 0.83f},
    {0.05f, 0.05f, 0.05f, 0.10f, 0.12f, 0.18f, 0.25f, 0.36f, 0.56f, 0.72f, 0.77f, 0.87f, 0.90f, 0.93f, 0.94f, 0.94f, 0.98f},
    {0.02f, 0.02f, 0.05f, 0.07f, 0.08f, 0.08f, 0.20f, 0.33f, 0.59f, 0.75f, 0.89f, 0.89f, 0.94f, 0.98f, 0.98f, 0.99f, 1.00f},
};

constexpr uint32_t kWhiteSeed = 0x5ADBE37Bu, kValueSeed = 0x983BB0C1u;

// The factor 1023 keeps the index inside the 1024 entries even if the screen rounds up to 1.
int32_t bucket(int32_t type, int32_t x, int32_t y) { return int32_t(mezzotint_screen(type, x, y) * 1023.f); }

// Interpolates between the curve's 17 points, the last step being 15 levels wide instead of 16.
// For type 0, c = 0.5 is level 127.5, so k = 7 and the result is 0.43 + 0.969 · 0.08 ≈ 0.51. NaN
// counts as level 0.
float tone_probability(const float* curve, float c) {
    const float level = c == c ? c * 255.f : 0.f;
    const int32_t k = std::clamp(int32_t(std::floor(level / 16.f)), 0, 15);
    const float x0 = float(16 * k), x1 = k == 15 ? 255.f : float(16 * (k + 1));
    return curve[k] + std::clamp((level - x0) / (x1 - x0), 0.f, 1.f) * (curve[k + 1] - curve[k]);
}

}  // namespace

float mezzotint_screen(int32_t type, int32_t x, int32_t y) {
    const ScreenShape& s = kShapes[type];
    const float w = coord_hash_unit(x, y, kWhiteSeed);
    const float fx = float(x) / s.sx, fy = float(y) / s.sy;
    // Floor, not truncation, keeps the fractions in 0 … 1 at negative coordinates, so the noise
    // runs unbroken across the origin. With sy = 1 the vertical fraction is 0 and each row gets
    // its own noise, stretched sideways by sx.
    const float fi = std::floor(fx), fj = std::floor(fy);
    const int32_t i = int32_t(fi), j = int32_t(fj);
    const auto n = [](int32_t a, int32_t b) { return coord_hash_unit(a, b, kValueSeed); };
    const float top = n(i, j) + (n(i + 1, j) - n(i, j)) * (fx - fi);
    const float bottom = n(i, j + 1) + (n(i + 1, j + 1) - n(i, j + 1)) * (fx - fi);
    const float v = top + (bottom - top) * (fy - fj);
    return w * s.mix + v * (1.f - s.mix);
}

std::array<float, 1024> mezzotint_equalisation(int32_t type) {
    std::array<uint32_t, 1024> counts{};
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x) ++counts[size_t(bucket(type, x, y))];
    std::array<float, 1024> cdf{};
    float sum = 0.f;
    for (size_t i = 0; i < 1024; ++i) {
        // 512 · 512 is 2^18, so the shares add up to exactly 1 at the last bucket.
        sum += float(counts[i]) * 0x1p-18f;
        cdf[i] = sum;
    }
    return cdf;
}

ApplyOpResult mezzotint_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext&) {
    const float value = param_or_zero(params, "type");
    const int32_t type = value > 0.f ? int32_t(std::min(value, 9.f)) : 0;
    const std::array<float, 1024> cdf = mezzotint_equalisation(type);
    const float* curve = kToneCurves[type];
    return map_pixels_with_positions(tiles, selection, [&](int32_t x, int32_t y, float* p, float m) {
        if (!(p[3] > 0.f)) return;
        // One threshold serves all three channels, so at full mask a grey pixel turns black or
        // white, while a coloured one may keep only some channels.
        const float t = cdf[size_t(bucket(type, x, y))];
        for (size_t c = 0; c < 3; ++c) {
            const float bit = t < tone_probability(curve, p[c]) ? 1.f : 0.f;
            p[c] = p[c] + (bit - p[c]) * m;
        }
    });
}

}  // namespace orvane
