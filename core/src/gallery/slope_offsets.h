#pragma once
// The slope-driven offsets Plastic Wrap and Chrome share: where the blurred luminance
// steps, a point is thrown a share of the work rectangle's quarter size from its centre;
// on flat ground it keeps its own position relative to that centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orvane {

// The slope atan(difference) × 4 / π of two luminance levels.
inline double luminance_slope(uint32_t here, uint32_t before) {
    return std::atan(double(here) - double(before)) * 4.0 / std::numbers::pi;
}

// The offset along one axis: the slope's share of the quarter size, the flat share of the
// position relative to the centre.
inline double slope_offset(double g, double quarter, double relative) {
    return std::trunc(g * quarter + std::max(0.0, 1.0 - std::fabs(g)) * relative - 0.5 * std::min(std::fabs(g), 1.0));
}

}  // namespace orvane
