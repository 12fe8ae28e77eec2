#include "tools/handle_squares.h"

#include <cmath>

namespace orvane {

void draw_handle_square(ImDrawList& dl, ImVec2 centre, float half, ImU32 fill, ImU32 edge, float width,
                        HandleEdge where) {
    ImVec2 lo(centre.x - half, centre.y - half), hi(centre.x + half, centre.y + half);
    if (where == HandleEdge::Inside) {
        // An outline within the square must cover the square's own outer pixels: a square
        // whose sides fall on pixel centres is filled by a rule that differs between the
        // axes, so it is first moved onto the whole pixels it spans.
        lo = ImVec2(std::floor(lo.x), std::floor(lo.y));
        hi = ImVec2(lo.x + 2.f * half, lo.y + 2.f * half);
    }
    dl.AddRectFilled(lo, hi, fill);
    // The painter strokes a rectangle half a point within the one it is given.
    const float shift = where == HandleEdge::Inside ? width * 0.5f - 0.5f : -0.5f;
    dl.AddRect(ImVec2(lo.x + shift, lo.y + shift), ImVec2(hi.x - shift, hi.y - shift), edge, 0.f, 0, width);
}

}  // namespace orvane
