/*
 * Draws symbols whose corners are fractions of the given rectangle, while stroke widths, dots and
 * gaps stay fixed in size. Each function works out its own screen coordinates and uses the pen
 * just for drawing.
 */
#include "ui/home_screen_icons.h"

#include <array>

#include "ui/icon_pen.h"

namespace orvane::ui {

void draw_home_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, ImU32 colour) {
    // A zero origin, because at() already adds min; a pen placed at min would shift the points
    // twice.
    const IconPen pen(painter, ImVec2(0.f, 0.f), colour);
    const float w = max.x - min.x, h = max.y - min.y;
    const auto at = [&](float u, float v) { return ImVec2(min.x + u * w, min.y + v * h); };
    const std::array<ImVec2, 3> roof = {at(0.05f, 0.5f), at(0.5f, 0.08f), at(0.95f, 0.5f)};
    const std::array<ImVec2, 4> walls = {at(0.2f, 0.38f), at(0.2f, 0.92f), at(0.8f, 0.92f), at(0.8f, 0.38f)};
    pen.polyline(roof, 1.5f);
    pen.polyline(walls, 1.5f);
    pen.rect_filled(at(0.4f, 0.62f), at(0.6f, 0.92f), 0.f);
}

void draw_view_mode_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    const IconPen pen(painter, ImVec2(0.f, 0.f), colour);
    const float w = max.x - min.x, h = max.y - min.y;
    if (name == "grid") {
        // The 2-point gap comes off first: a 16-point side gives cells of 7, starting at 0 and 9.
        const float cw = (w - 2.f) / 2.f, ch = (h - 2.f) / 2.f;
        for (int k = 0; k < 4; ++k) {
            const float x = min.x + (k % 2 ? cw + 2.f : 0.f), y = min.y + (k / 2 ? ch + 2.f : 0.f);
            pen.rect_filled(ImVec2(x, y), ImVec2(x + cw, y + ch), 1.f);
        }
        return;
    }
    for (float f : {0.12f, 0.37f, 0.62f, 0.87f}) {
        const float y = min.y + f * h;
        pen.dot(ImVec2(min.x + 1.f, y), 1.f);
        pen.segment(ImVec2(min.x + 4.f, y), ImVec2(max.x, y), 1.2f);
    }
}

}  // namespace orvane::ui
