#pragma once
// The row kernels of the distortions: each maps the centre of every output pixel of row
// y to a source point and samples the source there (DistortSource::sample). Kernels write
// the whole row and nothing else; pixels a mapping leaves in place sample themselves.
#include <cstdint>
#include <utility>
#include <vector>

#include "pixels/distort/distort_source.h"

namespace orvane {

struct WaveRows {
    std::vector<float> dx;  // one horizontal displacement per row
    std::vector<float> dy;  // one vertical displacement per column
    bool wrap = true;
};
void wave_row_kernel(const DistortSource& source, const WaveRows& p, int32_t y, float* row);

struct PolarRows {
    bool to_rectangular = false;  // Polar to Rectangular; else Rectangular to Polar
};
void polar_row_kernel(const DistortSource& source, const PolarRows& p, int32_t y, float* row);

struct TwirlRows {
    float angle = 0.f;  // radians
};
void twirl_row_kernel(const DistortSource& source, const TwirlRows& p, int32_t y, float* row);

struct PinchSpherizeRows {
    float amount = 0.f;  // −1 … 1
    int32_t mode = 0;    // 0 both axes, 1 horizontal only, 2 vertical only
    bool spherize = false;
};
void pinch_spherize_row_kernel(const DistortSource& source, const PinchSpherizeRows& p, int32_t y, float* row);

struct RippleRows {
    std::vector<std::pair<float, float>> table;  // ripple_offset_table
};
void ripple_row_kernel(const DistortSource& source, const RippleRows& p, int32_t y, float* row);

struct WideAngleRows {
    float zoom = 1.f;        // divisor of the offsets from the centre
    int32_t correction = 0;  // 0 Fisheye, 1 Perspective, 2 and above Full Spherical
    float focal = 1.f;       // focal length in pixels
};
void wide_angle_row_kernel(const DistortSource& source, const WideAngleRows& p, int32_t y, float* row);

struct ShearRows {
    std::vector<float> offsets;  // one horizontal displacement per row
    bool wrap = true;
};
void shear_row_kernel(const DistortSource& source, const ShearRows& p, int32_t y, float* row);

struct ZigzagRows {
    int32_t style = 0;  // 0 Pond Ripples, 2 Around Center, other Out From Center
    float ridges = 1.f;
    float amount = 0.f;  // −1 … 1
};
void zigzag_row_kernel(const DistortSource& source, const ZigzagRows& p, int32_t y, float* row);

}  // namespace orvane
