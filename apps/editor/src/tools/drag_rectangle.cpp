/*
 * Turns a drag's two points into a whole-pixel rectangle, and a canvas size into the limit
 * rectangle around it.
 */
#include "tools/drag_rectangle.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace orvane {

// From (10, 10) to (14, 3) with `square`, the longer side 7 is used for both and the signs are
// kept, giving x 10, y 3 and 7 by 7. With `from_centre` as well it is x 3, y 3 and 14 by 14.
Rect drag_rectangle(ViewPoint start, ViewPoint end, bool square, bool from_centre) {
    double dx = double(end.x) - double(start.x), dy = double(end.y) - double(start.y);
    if (square) {
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        dx = dx < 0 ? -m : m;
        dy = dy < 0 ? -m : m;
    }
    const double ax = from_centre ? double(start.x) - dx : double(start.x);
    const double ay = from_centre ? double(start.y) - dy : double(start.y);
    const double ex = double(start.x) + dx, ey = double(start.y) + dy;
    // Held in 64 bits, since the difference of two extreme 32-bit values would overflow.
    const int64_t x0 = round_to_i32(std::min(ax, ex)), x1 = round_to_i32(std::max(ax, ex));
    const int64_t y0 = round_to_i32(std::min(ay, ey)), y1 = round_to_i32(std::max(ay, ey));
    return Rect{int32_t(std::min(x0, x1)), int32_t(std::min(y0, y1)), saturate_cast<int32_t>(double(std::llabs(x1 - x0))),
                saturate_cast<int32_t>(double(std::llabs(y1 - y0)))};
}

// The canvas with its own size added on each side: a width of 100 gives x -100 and width 300.
Rect drag_mask_limit(uint32_t doc_width, uint32_t doc_height) {
    const int64_t w = doc_width, h = doc_height;
    return Rect{saturate_cast<int32_t>(double(-w)), saturate_cast<int32_t>(double(-h)),
                saturate_cast<int32_t>(double(3 * w)), saturate_cast<int32_t>(double(3 * h))};
}

}  // namespace orvane
