#include "handlers/floating_window_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvane::ui {

std::array<float, 2> default_floating_window_size(float width, float height) {
    // fmax and fmin pass over a missing figure, so an area without a size still gives
    // the 320 × 240 floor.
    const float dx = std::fmin(std::fmax(0.5f * width, 320.f), 900.f);
    const float dy = std::fmin(std::fmax(0.55f * height, 240.f), 700.f);
    return {std::fmax(std::fmin(dx, width - 40.f), kFloatingWindowLeastWidth),
            std::fmax(std::fmin(dy, height - 40.f), kFloatingWindowLeastHeight)};
}

std::array<float, 2> floating_window_place_inside(std::array<float, 2> at, std::array<float, 2> size,
                                                  const std::array<float, 4>& area) {
    const auto axis = [](float p, float extent, float lo, float hi) { return std::max(std::min(p, hi - extent), lo); };
    return {axis(at[0], size[0], area[0], area[2]), axis(at[1], size[1], area[1], area[3])};
}

}  // namespace orvane::ui
