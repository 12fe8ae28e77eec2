#pragma once
// The colour transfers every pixel operation shares, fixed once with their constants:
// the sRGB curves, the OKLab transform, the D50 XYZ matrices and CIE L*a*b*. All in
// 32-bit floats, so every caller computes the same values.
#include <array>

namespace orvane {

using Rgb3 = std::array<float, 3>;
using Matrix3 = std::array<std::array<float, 3>, 3>;

// Encoded sRGB to linear light: x ≤ 0.04045 → x / 12.92, else ((x + 0.055) / 1.055)^2.4.
// Not clamped.
float srgb_to_linear(float x);
Rgb3 srgb_to_linear(const Rgb3& c);
// The same in double precision (tables written into colour profiles).
double srgb_to_linear(double x);
// Linear light to encoded sRGB: x ≤ 0.0031308 → 12.92 x, else 1.055 x^0.41666666 − 0.055.
// Not clamped: negative light extrapolates along the linear part.
float linear_to_srgb(float x);
// The same after max(x, 0) (no upper clamp).
float linear_to_srgb_nonnegative(float x);
// The same after clamping x to 0 … 1 (NaN as 0).
float linear_to_srgb_clamped(float x);

// Linear sRGB to OKLab and back (the published transform, coefficients as 32-bit floats).
Rgb3 linear_to_oklab(const Rgb3& linear);
Rgb3 oklab_to_linear(const Rgb3& lab);
// Encoded sRGB to OKLab (decoded first) and back (negative light as 0, then encoded).
Rgb3 srgb_to_oklab(const Rgb3& srgb);
Rgb3 oklab_to_srgb(const Rgb3& lab);

// Linear sRGB → XYZ (D50, Bradford-adapted), and its inverse.
inline constexpr Matrix3 kLinearSrgbToXyzD50{{{0.4360f, 0.3851f, 0.1431f},
                                              {0.2225f, 0.7169f, 0.0606f},
                                              {0.0139f, 0.0971f, 0.7141f}}};
inline constexpr Matrix3 kXyzD50ToLinearSrgb{{{3.1345849f, -1.6173280f, -0.4908960f},
                                              {-0.9789570f, 1.9162190f, 0.0335610f},
                                              {0.0720990f, -0.2290770f, 1.4053560f}}};

// Output k is row k of m dotted with v (summed left to right).
Rgb3 matrix3_times_vector(const Matrix3& m, const Rgb3& v);
Rgb3 rgb_to_xyz_d50(const Rgb3& linear);
// XYZ (D50) to encoded sRGB: each dot product raised to at least 0, encoded, then clamped
// to 0 … 1.
Rgb3 xyz_d50_to_srgb(const Rgb3& xyz);
// XYZ (D50) to encoded sRGB with the dot product clamped to 0 … 1 before encoding (the
// form colour-profile conversion uses).
Rgb3 xyz_d50_to_srgb_clamped_light(const Rgb3& xyz);
// Row k of m times a linear colour, encoded, clamped to 0 … 1.
Rgb3 apply_color_matrix_gamma(const Matrix3& m, const Rgb3& linear);

// Straight sRGB (not clamped) to CIE L*a*b* relative to the D50 white.
Rgb3 srgb_to_lab(float r, float g, float b);

}  // namespace orvane
