#pragma once
// Converting device colours through a parsed ICC profile to encoded sRGB, via XYZ (D50).
#include <array>
#include <span>

#include "io/icc/icc_transform.h"

namespace orvane {

float eval_icc_curve(const IccCurve& curve, float x);
// A sampled curve at x (clamped to 0 … 1), linearly interpolated.
float eval_icc_table(std::span<const float> table, float x);
// XYZ relative to D50 for the first `lut.input_channels` values.
std::array<float, 3> eval_icc_lut(const IccLut& lut, std::span<const float> values);

// Device channels a transform reads: 1 (grey), 3 (matrix) or the table's input count.
size_t icc_input_channels(const IccTransform& t);

// Encoded sRGB (each 0 … 1) of device values in 0 … 1 (for CMYK 1 is full ink). Given
// fewer values than the transform reads, it answers the input itself: one value as grey,
// otherwise the first three (missing ones 0), clamped.
std::array<float, 3> icc_color_to_srgb(const IccTransform& t, std::span<const float> values);

// An XYZ colour relative to D50 to encoded sRGB.
std::array<float, 3> icc_xyz_to_srgb(const std::array<float, 3>& xyz);

// A CIE L*a*b* colour (D50; L* 0 … 100) to encoded sRGB, through XYZ and
// icc_xyz_to_srgb, whose matrix adapts the D50 white to sRGB's D65.
std::array<float, 3> icc_lab_to_srgb(float l, float a, float b);

// R = (1 − C)(1 − K), G = (1 − M)(1 − K), B = (1 − Y)(1 − K); no encoding step.
std::array<float, 3> cmyk_to_rgb_naive(float c, float m, float y, float k);

}  // namespace orvane
