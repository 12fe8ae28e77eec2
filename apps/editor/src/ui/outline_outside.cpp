#include "ui/outline_outside.h"

namespace orvane::ui {

void outline_outside(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float gap) {
    // The stroke is centred on its path: half a pixel out from the band it covers, which
    // starts `gap` px outside the rectangle.
    const float out = gap + 0.5f;
    list.PathRect(ImVec2(min.x - out, min.y - out), ImVec2(max.x + out, max.y + out));
    list.PathStroke(colour, ImDrawFlags_Closed, 1.f);
}

}  // namespace orvane::ui
