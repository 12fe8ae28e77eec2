/*
 * Converts Lab to sRGB by way of XYZ and adapts three-float calls to the Rgb3 conversions.
 */
#include "io/psd_adjust/psd_lab.h"

#include <algorithm>
#include <cmath>

#include "pixels/colour_transfer.h"

namespace orvane {
namespace {

// Undoes the Lab curve: a cube above 6/29 and a straight line below, which meet there.
float lab_g(float t) { return t > 0.20689656f ? t * t * t : (t - 0.13793103f) * 0.12841856f; }

}  // namespace

Rgb xyz_d50_to_srgb(float x, float y, float z) {
    const Rgb3 c = xyz_d50_to_srgb(Rgb3{x, y, z});
    return Rgb{c[0], c[1], c[2]};
}

Rgb lab_to_srgb(float l, float a, float b) {
    // L 100 with a and b at 0 makes all three values 1, which is the white itself.
    const float fy = (l + 16.f) / 116.f;
    const float fx = fy + a / 500.f;
    const float fz = fy - b / 200.f;
    return xyz_d50_to_srgb(0.9642f * lab_g(fx), lab_g(fy), 0.8249f * lab_g(fz));
}

std::array<float, 3> rgb_to_xyz_d50(float r, float g, float b) { return rgb_to_xyz_d50(Rgb3{r, g, b}); }

}  // namespace orvane
