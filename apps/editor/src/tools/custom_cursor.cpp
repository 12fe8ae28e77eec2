/*
 * Paints a cursor as a small glyph by running the same drawing code twice from one origin, first
 * dark and wide, then light and thin on top. `draw_custom_cursor` derives the origin from the
 * pointer and the hot spot, and `paint_glyph` picks the strokes by the kind's tag. A
 * `GlyphPainter` carries the draw list, origin and current pass, so glyphs are written in box
 * coordinates alone. The hot spots repeat points of the glyphs and have to be changed together
 * with them.
 */
#include "tools/custom_cursor.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <vector>

#include "ui/exact_line.h"
#include "ui/tool_icon.h"

namespace orvane {

namespace {

constexpr float kBox = 24.f;
// The difference leaves a dark rim of (3.2 - 1.2) / 2 = 1 point on either side of a light stroke.
constexpr float kDarkWidth = 3.2f, kLightWidth = 1.2f;
constexpr ImU32 kDark = IM_COL32(0, 0, 0, 230);
constexpr ImU32 kLight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);

// The colour and stroke width that one run over a glyph uses.
struct Pass {
    ImU32 colour;
    float width;
};

// One glyph's strokes in box coordinates, painted in one pass.
class GlyphPainter {
public:
    // Keeps a reference to the draw list, so a painter must not outlive it; both callers use it as
    // a temporary or local within a single draw.
    GlyphPainter(ImDrawList& dl, ImVec2 origin, Pass pass) : dl_(dl), o_(origin), pass_(pass) {}
    // Box to screen: with the origin at (100, 50), the box centre (12, 12) lands on (112, 62).
    ImVec2 at(float x, float y) const { return ImVec2(o_.x + x, o_.y + y); }
    // Through exactly its box points, as the polylines and circles are (not AddLine's half point).
    void line(float x0, float y0, float x1, float y1, float extra = 0.f) const {
        ui::add_exact_line(dl_, at(x0, y0), at(x1, y1), pass_.colour, pass_.width + extra);
    }
    // A negative `width` stands for the pass's own width.
    void poly(std::initializer_list<std::array<float, 2>> pts, bool closed, float width = -1.f) const {
        std::vector<ImVec2> v;
        for (const auto& p : pts) v.push_back(at(p[0], p[1]));
        dl_.AddPolyline(v.data(), int(v.size()), pass_.colour, closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                        width < 0.f ? pass_.width : width);
    }
    void circle(float x, float y, float r) const { dl_.AddCircle(at(x, y), r, pass_.colour, 0, pass_.width); }
    void ellipse(float x, float y, float rx, float ry) const {
        std::vector<ImVec2> v;
        // 48 points, one every 7.5 degrees. The closed flag joins the last to the first, so the
        // start is not repeated.
        for (int i = 0; i < 48; ++i) {
            const float t = float(i) * 6.2831853f / 48.f;
            v.push_back(at(x + rx * std::cos(t), y + ry * std::sin(t)));
        }
        dl_.AddPolyline(v.data(), int(v.size()), pass_.colour, ImDrawFlags_Closed, pass_.width);
    }
    // Fits the icon into the whole box. The offset moves the box without scaling it, which the
    // dark pass of icon cursors uses for its rim.
    void icon(std::string_view id, float dx = 0.f, float dy = 0.f) const {
        ui::draw_tool_icon(dl_, ImVec2(o_.x + dx, o_.y + dy), ImVec2(o_.x + dx + kBox, o_.y + dy + kBox), id, pass_.colour);
    }
    ImDrawList& painter() const { return dl_; }
    const Pass& pass() const { return pass_; }

private:
    ImDrawList& dl_;
    ImVec2 o_;
    Pass pass_;
};

void paint_polygon_lasso(const GlyphPainter& g, bool first) {
    if (first) g.poly({{2, 2}, {2, 9.5f}, {4.2f, 7.6f}, {7.6f, 7.3f}}, true);
    // `at(0, 0)` is the origin of `g`, so this painter uses the same box coordinates with its own
    // colour and width.
    const GlyphPainter black(g.painter(), g.at(0, 0), Pass{kBlack, 1.1f});
    const GlyphPainter& p = first ? g : black;
    if (!first) {
        const std::array<ImVec2, 4> arrow = {g.at(2, 2), g.at(2, 9.5f), g.at(4.2f, 7.6f), g.at(7.6f, 7.3f)};
        g.painter().AddConvexPolyFilled(arrow.data(), int(arrow.size()), kBlack);
        black.poly({{2, 2}, {2, 9.5f}, {4.2f, 7.6f}, {7.6f, 7.3f}}, true, 1.f);
    }
    p.poly({{9.8f, 18.4f}, {6.8f, 11}, {13.8f, 13.6f}, {19, 9.4f}, {18.6f, 17.4f}, {11.4f, 18.6f}}, false);
    p.line(10.4f, 19, 8.4f, 22);
    p.circle(10.5f, 18.5f, 1.2f);
}

// Most glyphs draw the same strokes in both passes. `first` matters where the dark pass needs
// another shape than the light one: the object selection, the polygon lasso and the icons.
void paint_glyph(const GlyphPainter& g, const CursorKind& k, bool first) {
    switch (k.tag) {
        case CursorTag::Plus: g.line(12, 4, 12, 20), g.line(4, 12, 20, 12); break;
        case CursorTag::Zoom:
            g.circle(10, 10, 6);
            // The handle is one point wider than the lens in both passes, so its dark rim keeps
            // its width.
            g.line(14.5f, 14.5f, 20, 20, 1.f);
            g.line(7, 10, 13, 10);
            // The bar that turns the minus into a plus; `flag` leaves it out.
            if (!k.flag) g.line(10, 7, 10, 13);
            break;
        case CursorTag::Scope:
            g.circle(12, 12, 6);
            g.line(12, 2, 12, 8), g.line(12, 16, 12, 22), g.line(2, 12, 8, 12), g.line(16, 12, 22, 12);
            break;
        case CursorTag::Eye: g.ellipse(12, 12, 9, 5), g.circle(12, 12, 2.5f); break;
        case CursorTag::ObjectSelect:
            g.line(1, 8, 6, 8), g.line(10, 8, 15, 8), g.line(8, 1, 8, 6), g.line(8, 10, 8, 15);
            // The dark pass draws the square unbroken, so the light dashes have a dark line in
            // their gaps.
            if (first) {
                g.poly({{12.5f, 13.5f}, {21.5f, 13.5f}, {21.5f, 21.5f}, {12.5f, 21.5f}}, true);
            } else {
                // Dashes and gaps of 2 round the square.
                for (float t = 12.5f; t < 21.5f; t += 4.f) {
                    // The last dash is cut at the corner: across, they run 12.5 to 14.5, 16.5 to
                    // 18.5 and 20.5 to 21.5. Down the sides, which are 8 long, two whole dashes
                    // fit.
                    const float e = std::min(t + 2.f, 21.5f);
                    g.line(t, 13.5f, e, 13.5f), g.line(t, 21.5f, e, 21.5f);
                }
                for (float t = 13.5f; t < 21.5f; t += 4.f) {
                    const float e = std::min(t + 2.f, 21.5f);
                    g.line(12.5f, t, 12.5f, e), g.line(21.5f, t, 21.5f, e);
                }
            }
            break;
        case CursorTag::Anchor:
            g.icon("pen");
            g.line(16, 19, 22, 19);
            // Adds the upright bar, so the small minus beside the pen becomes a plus.
            if (k.flag) g.line(19, 16, 19, 22);
            break;
        case CursorTag::Convert: g.poly({{12, 4.6f}, {6, 18}, {18, 18}}, true); break;
        case CursorTag::Ruler:
            g.poly({{2, 16}, {16, 2}, {21, 7}, {7, 21}}, true);
            g.line(6, 12, 8.5f, 14.5f), g.line(9.2f, 8.8f, 11.7f, 11.3f), g.line(12.4f, 5.6f, 14.9f, 8.1f),
                g.line(15.6f, 2.4f, 18.1f, 4.9f);
            break;
        case CursorTag::Note:
            g.poly({{4, 4}, {20, 4}, {20, 16}, {14, 20}, {4, 20}}, true);
            g.line(7, 9, 17, 9), g.line(7, 13, 17, 13);
            break;
        case CursorTag::Count:
            g.line(9, 4, 7, 20), g.line(15, 4, 13, 20), g.line(4, 9, 20, 9), g.line(4, 15, 20, 15);
            break;
        case CursorTag::Rotate: {
            std::vector<ImVec2> arc;
            for (int i = 0; i < 13; ++i) {
                // 13 points 22.5 degrees apart run from -60 to 210 degrees, a three-quarter circle
                // with its gap at the top, as y grows downwards.
                const float a = (-60.f + 22.5f * float(i)) * 0.017453292f;
                arc.push_back(g.at(12.f + 7.f * std::cos(a), 12.f + 7.f * std::sin(a)));
            }
            g.painter().AddPolyline(arc.data(), int(arc.size()), g.pass().colour, ImDrawFlags_None, g.pass().width);
            // The arrowhead sits on the arc's last point, at about (5.9, 8.5) in the box, so it
            // follows if the arc's range is changed.
            const ImVec2 p = arc.back();
            ui::add_exact_line(g.painter(), p, ImVec2(p.x + 4.f, p.y + 1.f), g.pass().colour, g.pass().width);
            ui::add_exact_line(g.painter(), p, ImVec2(p.x + 0.5f, p.y - 4.f), g.pass().colour, g.pass().width);
            break;
        }
        case CursorTag::PolygonLasso: paint_polygon_lasso(g, first); break;
        case CursorTag::Icon:
            // An icon is drawn by id and takes no stroke width, so its dark rim is made of eight
            // copies shifted by about one point all round. The light pass lays one unshifted copy
            // over them.
            if (first) {
                for (const ImVec2 d : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1), ImVec2(-0.8f, -0.8f),
                                       ImVec2(0.8f, 0.8f), ImVec2(-0.8f, 0.8f), ImVec2(0.8f, -0.8f)})
                    g.icon(k.icon, d.x, d.y);
            } else {
                g.icon(k.icon);
            }
            break;
        // `draw_custom_cursor` returns before painting for these two; they are listed so that the
        // switch names them.
        case CursorTag::System:
        case CursorTag::Brush: break;
    }
}

}  // namespace

// Each point must agree with the strokes above: (10, 10) is the centre of the zoom lens, (8, 8)
// the crossing of the object selection's lines, (12, 4.6) the apex of the convert triangle and (4,
// 20) the note's lower left corner. Kinds without a case use the box's centre, and icons bring
// their own point.
ViewPoint custom_cursor_hot_spot(const CursorKind& k) {
    switch (k.tag) {
        case CursorTag::Icon: return k.hot_spot;
        case CursorTag::PolygonLasso: return {2, 2};
        case CursorTag::ObjectSelect: return {8, 8};
        case CursorTag::Zoom: return {10, 10};
        case CursorTag::Anchor:
        case CursorTag::Convert: return {12, 4.6f};
        case CursorTag::Ruler: return {4, 18};
        case CursorTag::Note: return {4, 20};
        case CursorTag::Count: return {4, 4};
        default: return {12, 12};
    }
}

void draw_custom_cursor(ImDrawList& dl, ViewPoint pointer, const CursorKind& kind) {
    if (kind.tag == CursorTag::System || kind.tag == CursorTag::Brush) return;
    const ViewPoint hot = custom_cursor_hot_spot(kind);
    // With the pointer at (300, 200), the zoom glyph's box starts at (290, 190), which puts the
    // lens centre on the pointer.
    const ImVec2 origin(pointer.x - hot.x, pointer.y - hot.y);
    // The dark pass has to come first, or it would cover the light strokes.
    paint_glyph(GlyphPainter(dl, origin, Pass{kDark, kDarkWidth}), kind, true);
    paint_glyph(GlyphPainter(dl, origin, Pass{kLight, kLightWidth}), kind, false);
}

}  // namespace orvane
