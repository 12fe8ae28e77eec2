#pragma once
// Where a resizable window is grabbed by its border rather than by its body: the sides
// and bottom of the body rectangle (the top is the title bar), each a band of the side
// grab distance on both sides of the edge, and the two bottom corners, squares of the
// corner grab distance.
#include <array>

namespace orvane::ui {

struct BorderGrab {
    float side = 0.f;    // the band on each side of a left, right or bottom edge
    float corner = 0.f;  // the reach of a bottom corner along both of its edges
};

// The toolkit's grab distances at the current font size for a window with corners of
// `rounding`: the band it resizes a window from at an edge, and the inner reach of its
// corner grips.
BorderGrab window_border_grab(float rounding);

// Whether the pointer at (x, y) lies on the border of the body `body` (x0, y0, x1, y1).
bool pointer_on_window_border(const std::array<float, 4>& body, float x, float y, BorderGrab grab);

}  // namespace orvane::ui
