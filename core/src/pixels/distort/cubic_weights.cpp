/*
 * Turns a fractional position into a start index and four filter weights.
 */
#include "pixels/distort/cubic_weights.h"

#include <cmath>

#include "base/numeric.h"

namespace orvane {

namespace {

float keys_weight(float d) {
    d = std::fabs(d);
    if (d < 1.f) return (1.25f * d - 2.25f) * d * d + 1.f;
    if (d < 2.f) return ((-0.75f * d + 3.75f) * d - 6.f) * d + 3.f;
    return 0.f;
}

}  // namespace

CubicSample cubic_weights(double x) {
    CubicSample s;
    const double f = std::floor(x);
    s.first = x != x ? -1 : saturate_cast<int32_t>(f - 1.0);
    const float t = float(x - f);
    s.weights = {keys_weight(1.f + t), keys_weight(t), keys_weight(1.f - t), keys_weight(2.f - t)};
    return s;
}

}  // namespace orvane
