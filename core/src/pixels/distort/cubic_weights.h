#pragma once
// Keys cubic convolution (a = −0.75): the four source samples around a position and their
// weights, shared by the resampling row passes and the motion-blur shears.
#include <array>
#include <cstdint>

namespace orvane {

struct CubicSample {
    int32_t first = 0;  // floor(x) − 1, saturating (NaN gives −1)
    std::array<float, 4> weights{};
};

// Weights of samples first … first + 3 at distances 1 + t, t, 1 − t, 2 − t, t = x − floor(x).
CubicSample cubic_weights(double x);

}  // namespace orvane
