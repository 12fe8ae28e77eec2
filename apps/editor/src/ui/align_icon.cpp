/*
 * Draws a guide line and two bar outlines from a table of fractions, so the picture stretches with
 * its rectangle while the stroke stays 1.3 thick.
 */
#include "ui/align_icon.h"

namespace orvane::ui {

namespace {

constexpr float kStroke = 1.3f;

// Where the guide lies and where the two bars run along the other axis.
struct AlignPicture {
    std::string_view kind;
    bool vertical_guide;
    // Fractions of the rectangle: the first bar runs from a1 to b1, the second from a2 to b2. For
    // "left" both start on the guide at 0.1 and end at 0.8 and 0.5.
    float guide, a1, b1, a2, b2;
};

constexpr AlignPicture kPictures[] = {
    {"left", true, 0.1f, 0.1f, 0.8f, 0.1f, 0.5f},      {"hcenter", true, 0.5f, 0.15f, 0.85f, 0.3f, 0.7f},
    {"right", true, 0.9f, 0.2f, 0.9f, 0.5f, 0.9f},     {"top", false, 0.1f, 0.1f, 0.8f, 0.1f, 0.5f},
    {"bottom", false, 0.9f, 0.2f, 0.9f, 0.5f, 0.9f},   {"vcenter", false, 0.5f, 0.15f, 0.85f, 0.3f, 0.7f},
};

}  // namespace

void draw_align_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view kind, ImU32 colour) {
    // An unmatched kind keeps this default, so "vcenter" has to stay the last row.
    const AlignPicture* p = &kPictures[std::size(kPictures) - 1];
    for (const AlignPicture& q : kPictures)
        if (q.kind == kind) p = &q;
    const float w = max.x - min.x, h = max.y - min.y;
    const auto at = [&](float u, float v) { return ImVec2(min.x + u * w, min.y + v * h); };
    if (p->vertical_guide) {
        painter.AddLine(at(p->guide, 0.f), at(p->guide, 1.f), colour, kStroke);
        painter.AddRect(at(p->a1, 0.15f), at(p->b1, 0.4f), colour, 0.f, 0, kStroke);
        painter.AddRect(at(p->a2, 0.6f), at(p->b2, 0.85f), colour, 0.f, 0, kStroke);
    } else {
        painter.AddLine(at(0.f, p->guide), at(1.f, p->guide), colour, kStroke);
        painter.AddRect(at(0.15f, p->a1), at(0.4f, p->b1), colour, 0.f, 0, kStroke);
        painter.AddRect(at(0.6f, p->a2), at(0.85f, p->b2), colour, 0.f, 0, kStroke);
    }
}

}  // namespace orvane::ui
