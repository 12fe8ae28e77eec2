#include "canvas/move_preview.h"

#include <algorithm>
#include <cmath>

namespace orvane {

ImU32 move_preview_tint(float opacity) {
    const double clamped = std::isnan(opacity) ? 0.0 : std::clamp(double(opacity), 0.0, 1.0);
    const double q = std::round(clamped * 255.0) / 255.0;
    const auto alpha = static_cast<ImU32>(std::clamp(std::floor(q * 255.0 + 0.5), 0.0, 255.0));
    return IM_COL32(255, 255, 255, alpha);
}

}  // namespace orvane
