/*
 * Draws the magnifier at a fixed size around the rectangle's centre; the plus is the minus with an
 * upright stroke added.
 */
#include "ui/zoom_step_icon.h"

#include "ui/icon_pen.h"

namespace orvane::ui {

void draw_zoom_step_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, bool plus, ImU32 colour) {
    const ImVec2 c = rect_centre(min, max);
    // The icon reaches from -4.5 to 6.5, so this shift leaves it at -6 to 5 about the centre.
    const IconPen pen(painter, ImVec2(c.x - 1.5f, c.y - 1.5f), colour);
    constexpr float kStroke = 1.2f;
    pen.circle(ImVec2(0, 0), 4.5f, kStroke);
    pen.segment(ImVec2(3.3f, 3.3f), ImVec2(6.5f, 6.5f), kStroke);
    pen.segment(ImVec2(-2.2f, 0), ImVec2(2.2f, 0), kStroke);
    if (plus) pen.segment(ImVec2(0, -2.2f), ImVec2(0, 2.2f), kStroke);
}

}  // namespace orvane::ui
