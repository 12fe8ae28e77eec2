/*
 * Draws each dock icon from a few strokes, fills and glyphs, through an IconPen built afresh on
 * each call from the draw list, the centre and the colour. All coordinates are offsets from that
 * centre, with x to the right and y down, so a negative y lies above it. The kind number selects
 * one case of the switch, and the order of the calls in a case is the order of painting. Nothing
 * is kept between calls.
 */
#include "ui/panel_icon.h"

#include <array>

#include "ui/icon_pen.h"

namespace orvane::ui {

namespace {

// Shared stroke width of the outlines and thin lines; the heavier strokes pass their own 1.6 or 2
// and do not follow a change here.
constexpr float kLine = 1.2f;

// Puts the glyph at the upper left, two short lines to its right (x 2.16 to 5.76) and one line
// across the full width below both. Kinds 8 and 9 share it and differ only in the glyph, so a
// shift here moves both icons.
void text_lines(const IconPen& p, const char* glyph) {
    p.text({-2.16f, -1.44f}, 10.f, glyph);
    p.segment({2.16f, -2.88f}, {5.76f, -2.88f}, kLine);
    p.segment({2.16f, 0.f}, {5.76f, 0.f}, kLine);
    p.segment({-5.04f, 3.6f}, {5.76f, 3.6f}, kLine);
}

}  // namespace

void paint_panel_icon(ImDrawList& painter, ImVec2 centre, uint8_t kind, ImU32 colour) {
    const IconPen p(painter, centre, colour);
    switch (kind) {
        case 0:  // History
            p.circle({0.f, 0.f}, 4.68f, kLine);
            p.segment({0.f, 0.f}, {0.f, -2.88f}, kLine);
            p.segment({0.f, 0.f}, {2.16f, 1.08f}, kLine);
            // An arrow head pointing down, laid over the circle's leftmost point at x = -4.68, so
            // the ring reads as turning anticlockwise.
            p.fill_polygon(std::array<ImVec2, 3>{ImVec2(-6.84f, -1.8f), ImVec2(-4.32f, -1.8f), ImVec2(-5.616f, 0.576f)});
            break;
        case 1: {  // Navigator
            // The points run along the top edge from left to right, then back along the bottom;
            // closing the line draws the left side. The two segments below join point 1 to 6 and
            // point 2 to 5, so they must move with those corners or the folds come loose from the
            // outline.
            const std::array<ImVec2, 8> map = {ImVec2(-5.76f, -3.6f), ImVec2(-2.16f, -5.04f), ImVec2(2.16f, -3.6f),
                                               ImVec2(5.76f, -5.04f), ImVec2(5.76f, 3.6f),    ImVec2(2.16f, 5.04f),
                                               ImVec2(-2.16f, 3.6f),  ImVec2(-5.76f, 5.04f)};
            p.closed_polyline(map, kLine);
            p.segment({-2.16f, -5.04f}, {-2.16f, 3.6f}, kLine);
            p.segment({2.16f, -3.6f}, {2.16f, 5.04f}, kLine);
            break;
        }
        case 2:  // Histogram
            p.segment({-5.76f, 5.04f}, {5.76f, 5.04f}, kLine);
            // The four bars are 1.584 wide, 2.52 apart, and end at 4.32. The base line's stroke
            // begins at 5.04 - 0.6 = 4.44, which leaves a thin gap under them.
            p.rect_filled({-4.32f, 0.72f}, {-2.736f, 4.32f}, 0.f);
            p.rect_filled({-1.8f, -3.6f}, {-0.216f, 4.32f}, 0.f);
            p.rect_filled({0.72f, -1.44f}, {2.304f, 4.32f}, 0.f);
            p.rect_filled({3.24f, -5.04f}, {4.824f, 4.32f}, 0.f);
            break;
        case 3:  // Info
            p.circle({0.f, 0.f}, 5.04f, kLine);
            p.dot({0.f, -2.52f}, 1.1f);
            p.segment({0.f, -0.72f}, {0.f, 2.88f}, 1.6f);
            break;
        case 4:  // Styles
            // Three squares of side 7.2, each 2.88 further left and down than the one before. The
            // filled one comes last so that it covers the corner of the middle outline.
            p.rect_outline_inside({-0.72f, -6.48f}, {6.48f, 0.72f}, 2.f, kLine);
            p.rect_outline_inside({-3.6f, -3.6f}, {3.6f, 3.6f}, 2.f, kLine);
            p.rect_filled({-6.48f, -0.72f}, {0.72f, 6.48f}, 2.f);
            break;
        case 5:  // Character
            p.polyline(std::array<ImVec2, 3>{ImVec2(-5.04f, 4.32f), ImVec2(-2.16f, -4.32f), ImVec2(0.72f, 4.32f)}, kLine);
            // The crossbar starts 0.216 inside the centre line of each leg (the left leg is at x =
            // -3.96 at this height). That is less than half a stroke, so the ends still merge with
            // the legs.
            p.segment({-3.744f, 1.08f}, {-0.576f, 1.08f}, kLine);
            p.segment({2.52f, -0.72f}, {5.76f, -0.72f}, kLine);
            p.segment({2.52f, 2.16f}, {5.76f, 2.16f}, kLine);
            break;
        case 6:  // Paragraph
            // The bowl spans y from -4.32 to 0, so its top meets the height of the bar drawn last,
            // and it reaches x = 0.72, past the first stem at 0.36, so that no gap shows.
            p.dot({-1.44f, -2.16f}, 2.16f);
            p.segment({0.36f, -4.32f}, {0.36f, 5.04f}, kLine);
            p.segment({2.88f, -4.32f}, {2.88f, 5.04f}, kLine);
            p.segment({-1.44f, -4.32f}, {3.96f, -4.32f}, kLine);
            break;
        case 7:  // Glyphs
            p.rect_outline_inside({-5.04f, -5.04f}, {5.04f, 5.04f}, 2.f, kLine);
            p.text({0.f, 0.f}, 9.f, "a");
            break;
        case 8: text_lines(p, "A"); break;          // Character Styles
        case 9: text_lines(p, "\xC2\xB6"); break;   // Paragraph Styles
        case 10:  // Brushes
            p.segment({4.32f, -5.04f}, {-0.72f, 0.72f}, 2.f);
            // The handle's lower end (-0.72, 0.72) lies just inside this shape's upper edge, which
            // keeps handle and bristles joined.
            p.fill_polygon(std::array<ImVec2, 5>{ImVec2(-1.08f, 0.f), ImVec2(0.72f, 1.8f), ImVec2(-2.16f, 5.04f),
                                                 ImVec2(-5.4f, 5.4f), ImVec2(-4.32f, 2.52f)});
            break;
        case 11:  // Brush Settings
            p.segment({4.32f, -5.04f}, {0.72f, -1.44f}, 2.f);
            p.dot({-0.36f, -0.36f}, 2.2f);
            p.segment({-5.04f, 2.52f}, {5.04f, 2.52f}, kLine);
            p.dot({-1.44f, 2.52f}, 1.6f);
            p.segment({-5.04f, 5.04f}, {5.04f, 5.04f}, kLine);
            p.dot({2.16f, 5.04f}, 1.6f);
            break;
        case 12: {  // Shapes
            // The same points as star5_points gives about (0, 0), to four decimals: tips on radius
            // 5.76, notches on 2.448. The numbers are written out here, so a change to one does
            // not reach the other.
            const std::array<ImVec2, 10> star = {
                ImVec2(0.f, -5.76f),       ImVec2(1.4389f, -1.9805f), ImVec2(5.4781f, -1.7799f),
                ImVec2(2.3282f, 0.7565f),  ImVec2(3.3856f, 4.6599f),  ImVec2(0.f, 2.448f),
                ImVec2(-3.3856f, 4.6599f), ImVec2(-2.3282f, 0.7565f), ImVec2(-5.4781f, -1.7799f),
                ImVec2(-1.4389f, -1.9805f)};
            p.closed_polyline(star, kLine);
            break;
        }
        case 13:  // Actions
            p.rect_outline_inside({-5.4f, -5.4f}, {5.4f, 5.4f}, 2.f, kLine);
            p.fill_polygon(std::array<ImVec2, 3>{ImVec2(-1.8f, -2.88f), ImVec2(2.88f, 0.f), ImVec2(-1.8f, 2.88f)});
            break;
        case 14: {  // Tool Presets
            // Each pair is the height of a line, then the x of its knob: {-3.6, -2.16} draws a
            // line at y = -3.6 with its knob left of the middle.
            const std::array<std::array<float, 2>, 3> sliders = {{{-3.6f, -2.16f}, {0.f, 2.16f}, {3.6f, -0.72f}}};
            for (const auto& [y, knob] : sliders) {
                p.segment({-5.76f, y}, {5.76f, y}, kLine);
                p.dot({knob, y}, 1.44f);
            }
            break;
        }
        case 15:  // Clone Source
            p.rect_filled({-5.04f, 2.88f}, {5.04f, 5.04f}, 1.f);
            p.rect_outline_inside({-2.16f, -1.44f}, {2.16f, 2.88f}, 0.f, kLine);
            p.circle({0.f, -3.6f}, 2.16f, kLine);
            break;
        case 16:  // Layer Comps
            // The diamonds are 4.32 tall but only 2.88 apart, so neighbours overlap by 1.44, and
            // as bare outlines they show through each other.
            for (float dy : {-2.88f, 0.f, 2.88f}) {
                const std::array<ImVec2, 4> diamond = {ImVec2(-5.04f, dy), ImVec2(0.f, dy - 2.16f), ImVec2(5.04f, dy),
                                                       ImVec2(0.f, dy + 2.16f)};
                p.closed_polyline(diamond, kLine);
            }
            break;
        case 17:  // Notes
            p.rect_outline_inside({-4.32f, -5.04f}, {4.32f, 5.04f}, 1.f, kLine);
            for (float y : {-2.16f, 0.f, 2.16f}) p.segment({-2.52f, y}, {2.52f, y}, kLine);
            break;
        case 18:  // Measurement Log
            p.rect_outline_inside({-5.76f, -2.52f}, {5.76f, 2.52f}, 1.f, kLine);
            for (float x : {-3.6f, -1.44f, 0.72f, 2.88f}) p.segment({x, -2.52f}, {x, 0.f}, kLine);
            break;
        default: p.rect_outline_inside({-5.f, -5.f}, {5.f, 5.f}, 0.f, kLine); break;
    }
}

void paint_collapse_chevrons(ImDrawList& painter, ImVec2 centre, bool collapsed, ImU32 colour) {
    const IconPen p(painter, centre, colour);
    // Mirrors each chevron about its own x, not the pair about the centre. For x = -2.2 the
    // expanded form runs from -3.9 to a tip at -0.9, the collapsed one from -0.5 to a tip at -3.5.
    const float m = collapsed ? -1.f : 1.f;
    for (float x : {-2.2f, 2.2f})
        p.polyline(std::array<ImVec2, 3>{ImVec2(x - 1.7f * m, -3.f), ImVec2(x + 1.3f * m, 0.f), ImVec2(x - 1.7f * m, 3.f)},
                   kLine);
}

}  // namespace orvane::ui
