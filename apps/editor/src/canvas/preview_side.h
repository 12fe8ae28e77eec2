#pragma once
// The longer side of a picture that stands in for layers while they are dragged: as
// many pixels as the view shows of the bounds (zoom capped at 1), 1 … `cap`.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/rect.h"

namespace orvane {

inline uint32_t preview_picture_side(const Rect& bounds, float zoom, uint32_t cap) {
    const double z = std::isnan(zoom) ? 1.0 : std::min(double(zoom), 1.0);
    const double side = std::ceil(double(std::max(bounds.width, bounds.height)) * z);
    return uint32_t(std::clamp(side, 1.0, double(cap)));
}

}  // namespace orvane
