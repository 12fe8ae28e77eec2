/*
 * Evaluates parsed ICC transforms on single colours. icc_color_to_srgb picks the path by the
 * transform's kind: a grey curve goes straight to the sRGB encoding, while matrix and table
 * transforms produce XYZ first and finish in icc_xyz_to_srgb. Nothing here keeps state. The table
 * code relies on limits that parse_icc_lut enforces, and clamps each input before it becomes an
 * index.
 */
#include "io/icc/icc_convert.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "base/numeric.h"
#include "pixels/colour_transfer.h"

namespace orvane {

namespace {

// clamp01 that also sends NaN to 0, so that no NaN reaches an index.
float clamp_unit(float v) { return v != v ? 0.f : clamp01(v); }

// Visitor with one overload per kind of curve; `x` is the input. The bases of the powers are held
// at 0 or more, since a negative base with a fractional exponent gives NaN.
struct CurveEval {
    float x;
    float operator()(const IccGamma& c) const { return std::pow(std::max(x, 0.f), c.g); }
    float operator()(const IccTable& c) const { return eval_icc_table(c.values, x); }
    float operator()(const IccParametric& c) const {
        // A power part from d upwards and a straight part below it. With g = 2, a = 1, b = 0, c =
        // 0.5, d = 0.5, e = f = 0, an input of 0.8 gives 0.64 and 0.25 gives 0.125.
        if (x >= c.d) return std::pow(std::max(c.a * x + c.b, 0.f), c.g) + c.e;
        return c.c * x + c.f;
    }
};

}  // namespace

float eval_icc_curve(const IccCurve& curve, float x) { return std::visit(CurveEval{x}, curve); }

float eval_icc_table(std::span<const float> table, float x) {
    const size_t n = table.size();
    // An empty table is the identity and a single entry a constant; both must leave before n - 2
    // is used.
    if (n == 0) return clamp_unit(x);
    if (n == 1) return table[0];
    const float t = clamp_unit(x) * float(n - 1);
    size_t j = size_t(t);  // t ≥ 0, so truncation is the floor
    // At x = 1 the index steps back one, so j + 1 stays inside and the fraction becomes 1. For {0,
    // 0.2, 1}, x = 0.75 gives t = 1.5, j = 1 and 0.6.
    if (j > n - 2) j = n - 2;
    return table[j] + (t - float(j)) * (table[j + 1] - table[j]);
}

// Multilinear interpolation in a grid of 1 to 4 inputs, between input and output curves. It needs
// at least 2 grid points per side and one value per input.
std::array<float, 3> eval_icc_lut(const IccLut& lut, std::span<const float> values) {
    const int n = lut.input_channels;
    const int gp = lut.grid_points;
    int cell[4] = {0, 0, 0, 0};
    float frac[4] = {0, 0, 0, 0};
    size_t stride[4] = {0, 0, 0, 0};
    size_t s = 1;
    // The last input varies fastest: 3 inputs with 9 points have strides 81, 9 and 1.
    for (int i = n - 1; i >= 0; --i) {
        stride[i] = s;
        s *= size_t(gp);
    }
    for (int i = 0; i < n; ++i) {
        const float x = clamp_unit(values[size_t(i)]);
        const float y = eval_icc_table(lut.input_curves[size_t(i)], x) * float(gp - 1);
        int c = y > 0.f ? int(std::floor(y)) : 0;
        // The lower corner stays one short of the edge so that its upper neighbour exists: with 9
        // points, y = 8 gives cell 7 and fraction 1.
        if (c > gp - 2) c = gp - 2;
        cell[i] = c;
        frac[i] = y - float(c);
    }
    float sum[3] = {0, 0, 0};
    // Bit i of `corner` picks the upper neighbour along input i, so 3 inputs visit 8 corners and 4
    // visit 16. The weights add up to 1.
    for (int corner = 0; corner < (1 << n); ++corner) {
        float w = 1.f;
        size_t index = 0;
        for (int i = 0; i < n; ++i) {
            const bool up = (corner >> i) & 1;
            w *= up ? frac[i] : 1.f - frac[i];
            index += size_t(cell[i] + (up ? 1 : 0)) * stride[i];
        }
        if (!(w > 0.f)) continue;
        for (int k = 0; k < 3; ++k) sum[k] += w * lut.grid[index * 3 + size_t(k)];
    }
    float out[3];
    for (int k = 0; k < 3; ++k) out[k] = eval_icc_table(lut.output_curves[size_t(k)], clamp_unit(sum[k]));
    if (lut.lab_pcs) {
        // 16-bit tables store L* 100 as 0xFF00 and zero a* as 0x8000, unlike 8-bit ones, which use
        // 255 and 128. So 65280 / 65535 x 100 x 257 / 256 = 100.
        const float l_scale = lut.lut16 ? 257.f / 256.f : 1.f;
        const float k = lut.lut16 ? 65535.f / 256.f : 255.f;
        const float L = out[0] * 100.f * l_scale;
        const float a = out[1] * k - 128.f;
        const float b = out[2] * k - 128.f;
        const float fy = (L + 16.f) / 116.f;
        const float fx = fy + a / 500.f;
        const float fz = fy - b / 200.f;
        auto finv = [](float f) { return f > 6.f / 29.f ? f * f * f : (f - 4.f / 29.f) * 108.f / 841.f; };
        return {0.9642f * finv(fx), finv(fy), 0.8249f * finv(fz)};
    }
    // XYZ is stored with 32768 standing for 1.0, so a full-scale entry means just under 2.
    constexpr float kXyzScale = 65535.f / 32768.f;
    return {out[0] * kXyzScale, out[1] * kXyzScale, out[2] * kXyzScale};
}

size_t icc_input_channels(const IccTransform& t) {
    if (std::holds_alternative<IccGrayTransform>(t)) return 1;
    if (std::holds_alternative<IccMatrixTransform>(t)) return 3;
    return std::get<IccLutTransform>(t).lut.input_channels;
}

std::array<float, 3> icc_xyz_to_srgb(const std::array<float, 3>& xyz) { return xyz_d50_to_srgb_clamped_light(xyz); }

namespace {

// The decimals are 6/29, 4/29 and 108/841: a cube above the threshold, a straight line below.
float lab_f_inverse(float t) { return t > 0.20689656f ? t * t * t : (t - 0.13793103f) * 0.12841856f; }

}  // namespace

std::array<float, 3> icc_lab_to_srgb(float l, float a, float b) {
    const float fy = (l + 16.f) / 116.f;
    const float fx = fy + a / 500.f;
    const float fz = fy - b / 200.f;
    return icc_xyz_to_srgb({0.9642f * lab_f_inverse(fx), lab_f_inverse(fy), 0.8249f * lab_f_inverse(fz)});
}

std::array<float, 3> icc_color_to_srgb(const IccTransform& t, std::span<const float> values) {
    // Checked first because the paths below index `values` without a test of their own.
    if (values.size() < icc_input_channels(t)) {
        if (values.size() == 1) {
            const float v = clamp_unit(values[0]);
            return {v, v, v};
        }
        std::array<float, 3> same{0.f, 0.f, 0.f};
        for (size_t i = 0; i < values.size() && i < 3; ++i) same[i] = clamp_unit(values[i]);
        return same;
    }
    if (const auto* gray = std::get_if<IccGrayTransform>(&t)) {
        const float v = linear_to_srgb_clamped(eval_icc_curve(gray->curve, values[0]));
        return {v, v, v};
    }
    if (const auto* m = std::get_if<IccMatrixTransform>(&t)) {
        const float lin[3] = {eval_icc_curve(m->curves[0], values[0]), eval_icc_curve(m->curves[1], values[1]),
                              eval_icc_curve(m->curves[2], values[2])};
        std::array<float, 3> xyz;
        for (int r = 0; r < 3; ++r)
            xyz[size_t(r)] = m->matrix[r][0] * lin[0] + m->matrix[r][1] * lin[1] + m->matrix[r][2] * lin[2];
        return icc_xyz_to_srgb(xyz);
    }
    const auto& lt = std::get<IccLutTransform>(t);
    const std::array<float, 3> xyz = eval_icc_lut(lt.lut, values);
    // Stretches luminance so that the table's darkest colour lands on 0 while D50 white stays put.
    // With black at 0.2, s is 1.25: 0.2 becomes 0, 0.6 becomes 0.5 and 1 stays 1. The reader
    // refuses tables whose black is not below 1, which keeps the divisor above 0.
    const float s = 1.f / (1.f - lt.black_luminance);
    return icc_xyz_to_srgb({0.9642f * (1.f - s) + xyz[0] * s, (1.f - s) + xyz[1] * s, 0.8249f * (1.f - s) + xyz[2] * s});
}

// Inputs are not clamped. With c = 0.5 and k = 0.2, red is 0.5 x 0.8 = 0.4.
std::array<float, 3> cmyk_to_rgb_naive(float c, float m, float y, float k) {
    return {(1.f - c) * (1.f - k), (1.f - m) * (1.f - k), (1.f - y) * (1.f - k)};
}

}  // namespace orvane
