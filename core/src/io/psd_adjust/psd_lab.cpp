#include "io/psd_adjust/psd_lab.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

float encode_srgb(float v) {
    if (!(v > 0.f)) v = 0.f;
    const float e = v > 0.0031308f ? 1.055f * std::pow(v, 0.41666666f) - 0.055f : 12.92f * v;
    return std::clamp(e, 0.f, 1.f);
}

float lab_g(float t) { return t > 0.20689656f ? t * t * t : (t - 0.13793103f) * 0.12841856f; }

}  // namespace

Rgb xyz_d50_to_srgb(float x, float y, float z) {
    const float r = 3.134585f * x + -1.617328f * y + -0.490896f * z;
    const float g = -0.978957f * x + 1.916219f * y + 0.033561f * z;
    const float b = 0.072099f * x + -0.229077f * y + 1.405356f * z;
    return Rgb{encode_srgb(r), encode_srgb(g), encode_srgb(b)};
}

Rgb lab_to_srgb(float l, float a, float b) {
    const float fy = (l + 16.f) / 116.f;
    const float fx = fy + a / 500.f;
    const float fz = fy - b / 200.f;
    return xyz_d50_to_srgb(0.9642f * lab_g(fx), lab_g(fy), 0.8249f * lab_g(fz));
}

std::array<float, 3> rgb_to_xyz_d50(float r, float g, float b) {
    return {0.436f * r + 0.3851f * g + 0.1431f * b, 0.2225f * r + 0.7169f * g + 0.0606f * b,
            0.0139f * r + 0.0971f * g + 0.7141f * b};
}

}  // namespace orvane
