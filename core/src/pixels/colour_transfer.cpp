/*
 * Moves colours between encoded sRGB, linear light, Oklab, XYZ and Lab. The matrices work on
 * linear light, so encoded input is decoded first and encoded output is encoded last. The encoding
 * variants differ in what they do with negative, large and NaN values, which decides the choice
 * between them.
 */
#include "pixels/colour_transfer.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// Negative input takes the straight segment, so it keeps its sign and never reaches pow, which
// would give NaN.
float srgb_to_linear(float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); }

double srgb_to_linear(double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }

Rgb3 srgb_to_linear(const Rgb3& c) { return {srgb_to_linear(c[0]), srgb_to_linear(c[1]), srgb_to_linear(c[2])}; }

// Values above 1 encode above 1 and negatives stay negative; any limiting is up to the caller.
float linear_to_srgb(float x) { return x <= 0.0031308f ? x * 12.92f : 1.055f * std::pow(x, 0.41666666f) - 0.055f; }

// NaN passes through, because std::max returns its first argument when the comparison fails.
float linear_to_srgb_nonnegative(float x) { return linear_to_srgb(std::max(x, 0.f)); }

// NaN is tested separately since std::clamp would return it unchanged.
float linear_to_srgb_clamped(float x) { return linear_to_srgb(x != x ? 0.f : std::clamp(x, 0.f, 1.f)); }

Rgb3 linear_to_oklab(const Rgb3& c) {
    // cbrt accepts negative values, so colours outside the sRGB gamut convert too. Each row sums
    // to about 1, so white gives l = m = s = 1 and ends near (1, 0, 0).
    const float l = std::cbrt(0.41222146f * c[0] + 0.53633255f * c[1] + 0.05144599f * c[2]);
    const float m = std::cbrt(0.21190350f * c[0] + 0.68069954f * c[1] + 0.10739696f * c[2]);
    const float s = std::cbrt(0.08830246f * c[0] + 0.28171885f * c[1] + 0.62997870f * c[2]);
    return {0.21045426f * l + 0.7936178f * m - 0.004072047f * s, 1.9779985f * l - 2.4285922f * m + 0.4505937f * s,
            0.025904037f * l + 0.78277177f * m - 0.80867577f * s};
}

Rgb3 oklab_to_linear(const Rgb3& c) {
    const float l = c[0] + 0.39633778f * c[1] + 0.21580376f * c[2];
    const float m = c[0] - 0.105561346f * c[1] - 0.06385417f * c[2];
    const float s = c[0] - 0.08948418f * c[1] - 1.2914855f * c[2];
    // Cubing undoes the cube root and keeps the sign.
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767417f * l3 - 3.3077116f * m3 + 0.23096994f * s3, -1.268438f * l3 + 2.6097574f * m3 - 0.34131938f * s3,
            -0.0041960864f * l3 - 0.7034186f * m3 + 1.7076147f * s3};
}

Rgb3 srgb_to_oklab(const Rgb3& srgb) { return linear_to_oklab(srgb_to_linear(srgb)); }

Rgb3 oklab_to_srgb(const Rgb3& lab) {
    const Rgb3 c = oklab_to_linear(lab);
    // Negative channels become 0, but channels above 1 are kept.
    return {linear_to_srgb_nonnegative(c[0]), linear_to_srgb_nonnegative(c[1]), linear_to_srgb_nonnegative(c[2])};
}

Rgb3 matrix3_times_vector(const Matrix3& m, const Rgb3& v) {
    Rgb3 out{};
    for (size_t k = 0; k < 3; ++k) out[k] = m[k][0] * v[0] + m[k][1] * v[1] + m[k][2] * v[2];
    return out;
}

Rgb3 rgb_to_xyz_d50(const Rgb3& linear) { return matrix3_times_vector(kLinearSrgbToXyzD50, linear); }

Rgb3 xyz_d50_to_srgb(const Rgb3& xyz) {
    Rgb3 c = matrix3_times_vector(kXyzD50ToLinearSrgb, xyz);
    for (float& v : c) v = std::clamp(linear_to_srgb_nonnegative(v), 0.f, 1.f);
    return c;
}

Rgb3 xyz_d50_to_srgb_clamped_light(const Rgb3& xyz) {
    Rgb3 c = matrix3_times_vector(kXyzD50ToLinearSrgb, xyz);
    // Limits the light before encoding, so NaN becomes 0 here, while xyz_d50_to_srgb passes it on.
    for (float& v : c) v = linear_to_srgb_clamped(v);
    return c;
}

Rgb3 apply_color_matrix_gamma(const Matrix3& m, const Rgb3& linear) {
    Rgb3 c = matrix3_times_vector(m, linear);
    for (float& v : c) v = std::clamp(linear_to_srgb(v), 0.f, 1.f);
    return c;
}

namespace {

// The straight segment avoids the cube root's steep slope near zero. At t = 0 it gives 16 / 116,
// which makes the lightness of black exactly cancel to about 0.
float lab_f(float t) { return t > 0.008856452f ? std::cbrt(t) : (903.2963f * t + 16.f) / 116.f; }

}  // namespace

Rgb3 srgb_to_lab(float r, float g, float b) {
    const float lr = srgb_to_linear(r), lg = srgb_to_linear(g), lb = srgb_to_linear(b);
    const float x = (0.4360747f * lr + 0.3850649f * lg + 0.1430804f * lb) / 0.9642f;
    // This row already sums to 1, so y needs no division by the white point as x and z do. White
    // therefore comes out near (100, 0, 0).
    const float y = 0.2225045f * lr + 0.7168786f * lg + 0.0606169f * lb;
    const float z = (0.0139322f * lr + 0.0971045f * lg + 0.7141733f * lb) / 0.8249f;
    const float fx = lab_f(x), fy = lab_f(y), fz = lab_f(z);
    return {116.f * fy - 16.f, 500.f * (fx - fy), 200.f * (fy - fz)};
}

}  // namespace orvane
