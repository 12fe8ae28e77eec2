#pragma once

#include <cmath>

#include "paint/dab_rows.h"

namespace orvane {

// A round tip at (x, y) of the given diameter, hardness, angle (radians) and roundness.
inline RoundTip round_tip(float x, float y, float size, float hardness, float angle, float roundness) {
    RoundTip t;
    t.x = x, t.y = y;
    t.R = size / 2.f;
    t.Rh = t.R * hardness;
    t.cos_t = std::cos(angle), t.sin_t = std::sin(angle);
    t.rho = roundness;
    return t;
}

}  // namespace orvane
