/*
 * Draws a small picture chosen by name, built from lines, arcs and text around the centre of the
 * given rectangle. The sizes follow from its width, so it is meant to be square.
 */
#include "panels/layer_panel_glyphs.h"

namespace orvane {

void draw_layer_glyph(ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour) {
    const ImVec2 c((min.x + max.x) / 2.f, (min.y + max.y) / 2.f);
    // A quarter of the width: a 16-px square gives r = 4, and its folder body runs from x = 1 to
    // 15.
    const float r = (max.x - min.x) / 4.f;
    if (name == "group") {
        // A folder: a tab and a box.
        dl->AddRect(ImVec2(c.x - 2.f * r + 1.f, c.y - r), ImVec2(c.x + 2.f * r - 1.f, c.y + 1.5f * r), colour, 0.f, 0,
                    1.2f);
        dl->AddLine(ImVec2(c.x - 2.f * r + 1.f, c.y - r), ImVec2(c.x - 2.f * r + 1.f, c.y - 1.6f * r), colour, 1.2f);
        dl->AddLine(ImVec2(c.x - 2.f * r + 1.f, c.y - 1.6f * r), ImVec2(c.x - 0.2f * r, c.y - 1.6f * r), colour, 1.2f);
    } else if (name == "adjust") {
        // A half-filled circle.
        dl->AddCircle(c, r * 1.6f, colour, 20, 1.2f);
        // With y pointing down, −90° to 90° sweeps the right half, and the fill closes it along
        // the vertical diameter.
        dl->PathArcTo(c, r * 1.6f, -1.5708f, 1.5708f, 12);
        dl->PathFillConvex(colour);
    } else if (name == "type") {
        const char* t = "T";
        const ImVec2 size = ImGui::CalcTextSize(t);
        dl->AddText(ImVec2(c.x - size.x / 2.f, c.y - size.y / 2.f), colour, t);
    } else if (name == "shape") {
        dl->AddCircleFilled(c, r * 1.5f, colour, 16);
    } else {
        // Names without a branch, "smart" and "fx" among them, get an outline half the square's
        // width.
        dl->AddRect(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), colour, 0.f, 0, 1.2f);
    }
}

}  // namespace orvane
