/*
 * Paints the crop frames into an ImGui draw list in screen coordinates. `draw_crop_frames` turns
 * the box in document units, maps its corners to the screen, and then paints veil, outline,
 * thirds, handles and angle text in that order, so later parts lie on top. When the crop tool has
 * no box to show it falls through to the perspective quadrilateral, which shares the veil and the
 * handle drawing. The corner order top-left, top-right, bottom-right, bottom-left matters
 * throughout, since edges are taken as neighbouring pairs.
 */
#include "tools/crop_frames.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

#include "tools/canvas_overlays.h"
#include "tools/crop_box.h"
#include "tools/handle_squares.h"
#include "ui/number_text.h"
#include "ui/colours.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr ImU32 kVeil = IM_COL32(0, 0, 0, 140);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kThirds = ui::straight_from_premultiplied(189, 189, 189, 130);
constexpr ImU32 kHandleEdge = IM_COL32(40, 40, 40, 255);
constexpr float kHandleHalf = 3.5f, kCornerHalf = 4.f;
constexpr float kAngleTextSize = 12.f, kAngleTextLift = 14.f;
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

ImVec2 im(ViewPoint p) { return ImVec2(p.x, p.y); }

// Brings an angle into one positive turn, so that directions can be compared by how far they lie
// past a starting ray: -π/2 becomes 3π/2.
float turn_of(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.f ? a + kTwoPi : a;
}

// The ray from c through q followed to the border of [lo, hi]; q itself when it lies
// beyond it.
ViewPoint to_border(ViewPoint c, ViewPoint q, ImVec2 lo, ImVec2 hi) {
    const auto axis = [](float c, float q, float lo, float hi) {
        const float d = q - c;
        if (d > 0.f) return (hi - c) / d;
        if (d < 0.f) return (lo - c) / d;
        // An axis without movement sets no limit. A finite maximum is used because infinity times
        // a zero offset would give NaN when `q` equals `c`.
        return std::numeric_limits<float>::max();
    };
    // The nearer border is met first, so the smaller factor counts. From (50, 50) through (75, 60)
    // in a 100 × 100 area the factors are 2 and 5, giving (100, 70). The lower bound of 1 keeps a
    // `q` already past the border.
    const float t = std::max(std::min(axis(c.x, q.x, lo.x, hi.x), axis(c.y, q.y, lo.y, hi.y)), 1.f);
    return {c.x + t * (q.x - c.x), c.y + t * (q.y - c.y)};
}

// Fills the polygon as triangles that share its first point, n - 2 of them for n points. The
// reserved counts must match exactly what is written below.
void add_fan(ImDrawList& dl, const std::vector<ViewPoint>& poly) {
    if (poly.size() < 3) return;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const int n = int(poly.size());
    dl.PrimReserve((n - 2) * 3, n);
    // Read after `PrimReserve`, which may restart the vertex numbering, and before `PrimWriteVtx`,
    // which advances it.
    const ImDrawIdx base = ImDrawIdx(dl._VtxCurrentIdx);
    for (const ViewPoint& p : poly) dl.PrimWriteVtx(im(p), uv, kVeil);
    for (int k = 1; k + 1 < n; ++k) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(ImDrawIdx(base + k));
        dl.PrimWriteIdx(ImDrawIdx(base + k + 1));
    }
}

void draw_handle(ImDrawList& dl, ViewPoint c, float half = kHandleHalf, bool inside = false) {
    draw_handle_square(dl, im(c), half, kWhite, kHandleEdge, 1.f, inside ? HandleEdge::Inside : HandleEdge::Centred);
}

// Checks its own tool because it is also reached when the crop tool is active without a box, where
// nothing should be drawn. Only corners get handles here, not edge midpoints.
void draw_perspective_quad(const App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    const PerspectiveCropState& s = app.perspective_crop;
    if (app.tools.tool != "perspective_crop" || !s.has_quad) return;
    std::array<ViewPoint, 4> q = s.corners;
    for (ViewPoint& p : q) p = overlay_point_on_screen(v, canvas, p);
    shade_outside_quad(dl, q);
    const std::array<ImVec2, 4> outline = {im(q[0]), im(q[1]), im(q[2]), im(q[3])};
    dl.AddPolyline(outline.data(), 4, kWhite, ImDrawFlags_Closed, 1.f);
    for (const ViewPoint& p : q) draw_handle(dl, p, kCornerHalf, true);
}

ViewPoint lerp(ViewPoint a, ViewPoint b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

void shade_outside_quad(ImDrawList& dl, const std::array<ViewPoint, 4>& q) {
    const ImVec2 lo = dl.GetClipRectMin(), hi = dl.GetClipRectMax();
    const ViewPoint c{(q[0].x + q[1].x + q[2].x + q[3].x) / 4.f, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.f};
    // Written as a negation so that a NaN centre is skipped as well.
    if (!(c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y)) return;
    const std::array<ViewPoint, 4> corners = {ViewPoint{lo.x, lo.y}, ViewPoint{hi.x, lo.y}, ViewPoint{hi.x, hi.y},
                                              ViewPoint{lo.x, hi.y}};
    for (size_t i = 0; i < 4; ++i) {
        const ViewPoint a = q[i], b = q[(i + 1) % 4];
        const ViewPoint ea = to_border(c, a, lo, hi), eb = to_border(c, b, lo, hi);
        const float a0 = std::atan2(ea.y - c.y, ea.x - c.x);
        // Angles grow clockwise on screen, so the span is only the edge's own wedge when the
        // corners run clockwise.
        const float span = turn_of(std::atan2(eb.y - c.y, eb.x - c.x) - a0);
        std::vector<std::pair<float, ViewPoint>> between;
        for (const ViewPoint& k : corners) {
            const float t = turn_of(std::atan2(k.y - c.y, k.x - c.x) - a0);
            // The rectangle's corners inside the wedge must join the polygon, or the veil would
            // cut across them. For a small square centred in a 200 × 100 area, the left edge's
            // wedge takes both left corners and the top edge's takes none. A corner exactly on a
            // ray is already an end point.
            if (t > 0.f && t < span) between.emplace_back(t, k);
        }
        // The fan needs its points in angular order, which the fixed corner list does not give for
        // every starting ray.
        std::sort(between.begin(), between.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<ViewPoint> poly{a, ea};
        for (const auto& [t, k] : between) poly.push_back(k);
        poly.push_back(eb);
        poly.push_back(b);
        add_fan(dl, poly);
    }
}

void draw_crop_frames(const App& app, const DocView& v, ImDrawList& dl, const CanvasRect& canvas) {
    const CropState& s = app.crop;
    if (app.tools.tool != "crop" || !s.box) return draw_perspective_quad(app, v, dl, canvas);
    std::array<ViewPoint, 4> q = crop_box_corners(*s.box, s.angle);
    for (ViewPoint& p : q) p = overlay_point_on_screen(v, canvas, p);
    shade_outside_quad(dl, q);
    const std::array<ImVec2, 4> outline = {im(q[0]), im(q[1]), im(q[2]), im(q[3])};
    dl.AddPolyline(outline.data(), 4, kWhite, ImDrawFlags_Closed, 1.f);
    // Joining matching points on opposite edges makes the thirds turn with the box.
    for (float t : {1.f / 3.f, 2.f / 3.f}) {
        ui::add_exact_line(dl, im(lerp(q[0], q[1], t)), im(lerp(q[3], q[2], t)), kThirds, 0.5f);
        ui::add_exact_line(dl, im(lerp(q[0], q[3], t)), im(lerp(q[1], q[2], t)), kThirds, 0.5f);
    }
    for (const ViewPoint& p : q) draw_handle(dl, p);
    for (size_t i = 0; i < 4; ++i) draw_handle(dl, lerp(q[i], q[(i + 1) % 4], 0.5f));
    // The angle shows throughout a rotation, even at 0, and afterwards only while the box is
    // turned.
    if (s.drag_kind != CropDragKind::Rotate && s.angle == 0.f) return;
    const std::string angle = unsigned_zero_number_text(double(s.angle), 1) + "\xC2\xB0";
    const char* text = angle.c_str();
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(kAngleTextSize, std::numeric_limits<float>::max(), 0.f, text);
    const float cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4.f, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4.f;
    // The text is centred across the box, with its lower edge 14 points above the centre.
    dl.AddText(font, kAngleTextSize, ImVec2(cx - size.x / 2.f, cy - kAngleTextLift - size.y), kWhite, text);
}

}  // namespace orvane
