#pragma once
// The spacing of the rulers' ticks, in document units: a round 1, 2 or 5 times a power of
// ten, at least the length that 60 screen pixels cover at this zoom.
#include <cmath>

namespace orvane {

inline double ruler_tick_step(double scale) {
    const double covered = 60.0 / scale;
    const double decade = std::pow(10.0, std::floor(std::log10(covered)));
    if (covered <= decade) return decade;
    if (covered <= 2.0 * decade) return 2.0 * decade;
    if (covered <= 5.0 * decade) return 5.0 * decade;
    return 10.0 * decade;
}

}  // namespace orvane
