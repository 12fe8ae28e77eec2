#pragma once
// Rough Pastels' stroke kernel: taps along lines of slope −1 through and beside each
// pixel, the engine sizing the filter's margin from it.
#include <cstdint>
#include <vector>

namespace orvane {

struct StrokeTap {
    int32_t dx = 0;
    int32_t dy = 0;
    double weight = 0.0;
};

// The taps for the stroke length and detail (clamped to 0 … 40 and 1 … 20), in layer
// order; a tap at an offset already present adds its weight there.
std::vector<StrokeTap> rough_pastels_kernel(float length, float detail);

}  // namespace orvane
