#pragma once
// Where floating document windows go in the document area: the size a new window opens
// at, and the place that keeps a window inside the area.
#include <array>

namespace orvane::ui {

// The smallest a floating window may be made.
inline constexpr float kFloatingWindowLeastWidth = 160.f, kFloatingWindowLeastHeight = 120.f;

// The size a floating window first takes in a document area of `width` × `height`: half
// the width and 55 % of the height within 320 × 240 … 900 × 700, no larger than the area
// less 40 on each axis, and never below the least window size.
std::array<float, 2> default_floating_window_size(float width, float height);

// The top-left corner nearest `at` that keeps a window of `size` inside `area` (x0, y0,
// x1, y1); a window larger than the area keeps the area's top or left edge.
std::array<float, 2> floating_window_place_inside(std::array<float, 2> at, std::array<float, 2> size,
                                                  const std::array<float, 4>& area);

}  // namespace orvane::ui
