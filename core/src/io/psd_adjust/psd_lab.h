#pragma once
// The photo-filter block's colour conversions: Lab (D50) to sRGB for reading, linear RGB
// to XYZ (D50) for writing. The reading matrix is the writing one's inverse to six
// decimals, so a colour written reads back within rounding.
#include <array>

#include "pixels/rgb.h"

namespace orvane {

// sRGB in 0 … 1 of an XYZ colour with a D50 white; negative channel sums become 0.
Rgb xyz_d50_to_srgb(float x, float y, float z);

// sRGB in 0 … 1 of a Lab colour (white X 0.9642, Z 0.8249).
Rgb lab_to_srgb(float l, float a, float b);

// X, Y, Z (D50 white) of linear R, G, B.
std::array<float, 3> rgb_to_xyz_d50(float r, float g, float b);

}  // namespace orvane
