/*
 * Draws a title-bar glyph with one pen centred on the rectangle; the tests run in order, and a
 * kind that passes them all ends as the close cross.
 */
#include "ui/caption_button_icon.h"

#include <array>

#include "ui/icon_pen.h"

namespace orvane::ui {

namespace {
constexpr float kStroke = 1.f;
}

void draw_caption_button_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, uint8_t kind, bool maximised, ImU32 colour) {
    const IconPen pen(painter, rect_centre(min, max), colour);
    using P = ImVec2;
    if (kind == kCaptionMinimise) return pen.segment(P(-5, 0.5f), P(5, 0.5f), kStroke);
    if (kind == kCaptionMaximise && !maximised) return pen.rect_outline_inside(P(-5, -5), P(5, 5), 0.f, kStroke);
    if (kind == kCaptionMaximise) {
        pen.rect_outline_inside(P(-5, -3), P(3, 5), 0.f, kStroke);
        // Only the visible part of the rear window: the path starts on the front one's top edge at
        // y = -3 and ends on its right edge at x = 3.
        const std::array<ImVec2, 5> behind = {P(-3, -3), P(-3, -5), P(5, -5), P(5, 3), P(3, 3)};
        return pen.polyline(behind, kStroke);
    }
    pen.segment(P(-5, -5), P(5, 5), kStroke);
    pen.segment(P(5, -5), P(-5, 5), kStroke);
}

}  // namespace orvane::ui
