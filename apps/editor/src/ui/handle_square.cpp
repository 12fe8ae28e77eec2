/*
 * Fills the square, then strokes a closed path through the same corners, so half the rim falls
 * outside it.
 */
#include "ui/handle_square.h"

namespace orvane::ui {

void handle_square(ImDrawList& dl, ImVec2 centre, float half, ImU32 fill, ImU32 rim, float rim_width) {
    const ImVec2 a(centre.x - half, centre.y - half), b(centre.x + half, centre.y + half);
    dl.AddRectFilled(a, b, fill);
    dl.PathRect(a, b);
    dl.PathStroke(rim, ImDrawFlags_Closed, rim_width);
}

}  // namespace orvane::ui
