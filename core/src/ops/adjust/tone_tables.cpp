/*
 * Provides the gamma curve with a softened toe that Levels uses, and the table behind the
 * non-legacy Brightness/Contrast. That table is built entry by entry: brightness through a family
 * of sampled curves or their numeric inverse, then a contrast offset, then a clamp. The sample
 * arrays are included inside the unnamed namespace, so other units read them through small
 * accessors, which do not check their indices.
 */
#include "ops/adjust/tone_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/numeric.h"

namespace orvane {
namespace {

#include "ops/adjust/tone_curve_data.inc"

struct ToeRow {
    float gamma, toe;
};

// Toe length in 8-bit levels by gamma; between rows the length is interpolated.
constexpr std::array<ToeRow, 23> kToeTable{
    {{1.0f, 0.f},    {1.1f, 2.0f},    {1.2f, 5.0f},   {1.3f, 10.1f},  {1.4f, 16.8f},  {1.5f, 24.4f},
     {1.6f, 26.6f},  {1.7f, 28.85f},  {1.8f, 30.95f}, {1.9f, 31.33f}, {2.0f, 32.6f},  {2.2f, 30.93f},
     {2.5f, 28.33f}, {2.75f, 26.16f}, {3.0f, 23.26f}, {3.5f, 16.84f}, {4.0f, 13.06f}, {4.5f, 9.05f},
     {5.0f, 7.06f},  {6.0f, 2.95f},   {7.0f, 1.96f},  {8.0f, 1.0f},   {9.99f, 0.5f}}};

// The first row at or above g closes the interval, so the rows must ascend: 2.1 lies halfway
// between 32.6 and 30.93 and gives 31.765.
float toe_length(float g) {
    for (size_t i = 1; i < kToeTable.size(); ++i) {
        if (kToeTable[i].gamma >= g) {
            const ToeRow& a = kToeTable[i - 1];
            const ToeRow& b = kToeTable[i];
            return a.toe + (b.toe - a.toe) * (g - a.gamma) / (b.gamma - a.gamma);
        }
    }
    return 0.5f;
}

// Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet; p0 and p3 only shape the
// slopes.
float catmull_rom(float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t * t +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t * t * t);
}

// Brightening curve j (0 … 29) at f: samples clamped to 0 … 128 at both ends.
float brightness_family_value(size_t j, float f) {
    const float p = 128.f * f;
    // At f = 1 the segment stays 127 with t = 1, which gives the last sample.
    int32_t i = p > 0.f ? std::min(int32_t(std::floor(p)), 127) : 0;
    const float t = p - float(i);
    const auto s = [&](int32_t a) {
        return float(kToneCurveSamples[j * kToneCurvePoints + size_t(std::clamp(a, 0, 128))]) / 65535.f;
    };
    return catmull_rom(s(i - 1), s(i), s(i + 1), s(i + 2), t);
}

}  // namespace

float gamma_with_toe(float x, float g) {
    if (g <= 1.f) return std::pow(std::max(x, 0.f), 1.f / g);
    const float d = g > 9.99f ? 0.5f : toe_length(g);
    // The toe covers only the darkest levels: at gamma 2 it ends at 32.6, so level 20 takes the
    // cubic below and level 40 the plain power.
    if (d <= 0.f || 255.f * x >= d) return std::pow(std::max(x, 0.f), 1.f / g);
    const float t = 255.f * x / d;
    const float e = 255.f * std::pow(d / 255.f, 1.f / g);
    const float start = std::pow(2.f, g);
    // A cubic from 0 at t = 0 to e at t = 1, where it meets the power curve in value and slope. It
    // starts with slope 2^g, 4 at gamma 2, where the plain power would be infinitely steep.
    return (start * t * (1.f - t) * (1.f - t) * d + t * t * (3.f - 2.f * t) * e + (t - 1.f) * t * t * d * e / (g * d)) /
           255.f;
}

unsigned tone_curve_sample(size_t c, size_t j) { return kToneCurveSamples[c * kToneCurvePoints + j]; }

float tone_curve_table_value(float x, size_t c) {
    const float v = x * 128.f;
    const size_t i = std::min<size_t>(v > 0.f ? size_t(v) : 0, 127);
    const float t = v - float(i);
    const auto point = [&](size_t j) { return float(kToneCurveSamples[c * kToneCurvePoints + j]) / 65535.f; };
    const float p0 = point(i == 0 ? 0 : i - 1);
    // Past either end the outermost sample is repeated: segment 127 uses sample 128 twice. t is
    // not limited, so x outside 0 … 1 extrapolates.
    return catmull_rom(p0, point(i), point(i + 1), point(std::min<size_t>(i, 126) + 2), t);
}

float tone_curve_lookup(float s, float x) {
    const float k = std::exp(0.0063f * s);
    // q is the input that reaches 0.5. Up to there the curve is a straight line of slope k; the
    // sampled family fills the upper half.
    const float q = 0.5f / k;
    if (x <= q) return x * k;
    const float f = clamp01((x - q) / (1.f - q));
    const float p = s / 5.f;
    // Below s = 5 the first curve is blended with the straight line: s = 2.5 takes half of each.
    if (p - 1.f < 0.f) return 0.5f + 0.5f * (f + p * (brightness_family_value(0, f) - f));
    // At s = 150, p is 30, so j is held to 28 and w is 1, which selects curve 29, the last one.
    const size_t j = std::min<size_t>(size_t(std::floor(p - 1.f)), 28);
    const float w = std::min(p - 1.f - float(j), 1.f);
    return 0.5f + 0.5f * ((1.f - w) * brightness_family_value(j, f) + w * brightness_family_value(j + 1, f));
}

int contrast_shape_entry(size_t k) { return kContrastShape[k]; }

float contrast_curve_step(float c, float x) {
    const float u = 256.f * clamp01(x);
    // k stops at 255 because entry k + 1 is read too.
    const size_t k = std::min<size_t>(size_t(std::floor(u)), 255);
    const float t0 = float(kContrastShape[k]), t1 = float(kContrastShape[k + 1]);
    const float shape = (t0 + (t1 - t0) * (u - float(k))) / 65280.f;
    // Contrast 50 adds the whole shape, -50 subtracts it and 100 adds it twice; the caller clamps
    // the sum.
    return x + (c / 50.f) * shape;
}

std::vector<float> brightness_contrast_table(float brightness, float contrast) {
    const float c = std::clamp(contrast, -50.f, 100.f);
    const float s = std::min(std::fabs(brightness), 150.f);
    std::vector<float> table(kBrightnessContrastEntries);
    for (size_t i = 0; i < table.size(); ++i) {
        const float u = float(i) / 1024.f;
        float y = u;
        if (brightness > 0.f) {
            y = tone_curve_lookup(s, u);
        } else if (brightness < 0.f) {
            // Darkening is the inverse of the brightening curve of the same strength, found by
            // bisection. This relies on that curve rising; 24 halvings narrow the interval to
            // about 0.00000006.
            float lo = 0.f, hi = 1.f;
            for (int step = 0; step < 24; ++step) {
                const float e = 0.5f * (lo + hi);
                if (tone_curve_lookup(s, e) < u)
                    lo = e;
                else
                    hi = e;
            }
            y = 0.5f * (lo + hi);
        }
        // Contrast works on the brightened value, so the order matters.
        if (c != 0.f) y = contrast_curve_step(c, y);
        table[i] = clamp01(y);
    }
    return table;
}

}  // namespace orvane
