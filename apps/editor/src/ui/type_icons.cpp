/*
 * Draws paragraph icons as four horizontal lines placed around the middle of the given rectangle;
 * both painters share the row offsets and the line helper, and differ in which rows they shorten.
 */
#include "ui/type_icons.h"

#include <array>

#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr float kLineWidth = 1.2f;
constexpr std::array<float, 4> kRows = {-4.5f, -1.5f, 1.5f, 4.5f};

ImVec2 centre_of(ImVec2 min, ImVec2 max) { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }

// Through exactly the icon's heights: on an even button they are pixel centres, which the
// toolkit's half-point shift would blur over two rows.
void line(ImDrawList& draw, float x0, float length, float y, ImU32 colour) {
    ui::add_exact_line(draw, ImVec2(x0, y), ImVec2(x0 + length, y), colour, kLineWidth);
}

}  // namespace

void paint_align_icon(ImDrawList& draw, ImVec2 min, ImVec2 max, uint8_t align, ImU32 colour) {
    const ImVec2 c = centre_of(min, max);
    // With a length of 8 the short lines span -6 to 2, -4 to 4 or -2 to 6 about the centre, so
    // left and right meet the long lines' ends.
    const float short_from = align == 0 ? c.x - 6.f : align == 1 ? c.x - 4.f : c.x - 2.f;
    for (size_t i = 0; i < kRows.size(); ++i)
        i % 2 == 0 ? line(draw, c.x - 6.f, 12.f, c.y + kRows[i], colour) : line(draw, short_from, 8.f, c.y + kRows[i], colour);
}

void paint_justify_icon(ImDrawList& draw, ImVec2 min, ImVec2 max, uint8_t justify, ImU32 colour) {
    const ImVec2 c = centre_of(min, max);
    for (size_t i = 0; i < 3; ++i) line(draw, c.x - 6.f, 12.f, c.y + kRows[i], colour);
    const float y = c.y + kRows[3];
    // The 7-unit line spans -6 to 1, -3.5 to 3.5 or -1 to 6; 0 falls through to full width.
    if (justify == 1) line(draw, c.x - 6.f, 7.f, y, colour);
    else if (justify == 2) line(draw, c.x - 3.5f, 7.f, y, colour);
    else if (justify == 3) line(draw, c.x - 1.f, 7.f, y, colour);
    else line(draw, c.x - 6.f, 12.f, y, colour);
}

}  // namespace orvane
