/*
 * Maps points between document pixels and screen points, and sets a view's zoom and pan. The
 * mappings first condense the view and the canvas origin into a Frame, then run forward as scale
 * and pan, flip, rotate, or backward in the opposite order. The functions that centre, zoom and
 * fit write to the DocView, whose pan is in points relative to the canvas origin, so a Frame or
 * DocumentToScreen made earlier does not follow them.
 */
#include "canvas/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace orvane {

namespace {

struct Frame {
    // Screen points per document pixel: zoom 1 at 2 pixels per point gives 0.5.
    float s;
    // b is where document (0, 0) lands before flip and rotation; c is the document's centre on
    // screen, the pivot of both.
    ViewPoint b, c;
    float cs, sn;
    bool rotate;
    bool flip;
};

Frame frame_of(const DocView& v, ViewPoint o) {
    Frame f{};
    f.s = v.zoom / v.pixels_per_point;
    f.b = {o.x + v.pan.x, o.y + v.pan.y};
    const float w = static_cast<float>(v.doc_width()), h = static_cast<float>(v.doc_height());
    f.c = {f.b.x + w * f.s / 2.f, f.b.y + h * f.s / 2.f};
    const float theta = v.view_angle * 0.017453292f;
    f.cs = std::cos(theta);
    f.sn = std::sin(theta);
    f.rotate = !(v.view_angle == 0.f);  // a NaN angle rotates too
    f.flip = v.flip;
    return f;
}

// The flip comes before the rotation, so it mirrors along the document's own horizontal axis and
// not the screen's. to_document must undo the steps in exactly the reverse order.
ViewPoint to_screen(const Frame& f, ViewPoint p) {
    ViewPoint q{f.b.x + p.x * f.s, f.b.y + p.y * f.s};
    if (f.flip) q.x = 2.f * f.c.x - q.x;
    if (f.rotate) {
        float dx = q.x - f.c.x, dy = q.y - f.c.y;
        q = {f.c.x + dx * f.cs - dy * f.sn, f.c.y + dy * f.cs + dx * f.sn};
    }
    return q;
}

// Rotating by the opposite angle only swaps the signs of the sine terms, so the Frame's values
// serve both directions. A zoom of 0 would divide by zero here.
ViewPoint to_document(const Frame& f, ViewPoint o, const DocView& v, ViewPoint p) {
    if (f.rotate) {
        float dx = p.x - f.c.x, dy = p.y - f.c.y;
        p = {f.c.x + dx * f.cs + dy * f.sn, f.c.y + dy * f.cs - dx * f.sn};
    }
    if (f.flip) p.x = 2.f * f.c.x - p.x;
    return {(p.x - o.x - v.pan.x) / f.s, (p.y - o.y - v.pan.y) / f.s};
}

// Must stay in ascending order: the step functions take the first match from either end.
constexpr std::array<float, 31> kLadder = {0.01f, 0.015f, 0.02f, 0.03f, 0.04f, 0.05f, 0.0625f, 0.0833f,
                                           0.125f, 0.1667f, 0.25f, 0.3333f, 0.5f, 0.6667f, 1.f, 2.f,
                                           3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 12.f, 16.f,
                                           20.f, 24.f, 28.f, 32.f, 40.f, 48.f, 64.f};

}  // namespace

Quad view_document_to_screen(const Quad& quad, const DocView& view, ViewPoint origin) {
    Frame f = frame_of(view, origin);
    Quad out;
    for (size_t i = 0; i < 4; ++i) out[i] = to_screen(f, quad[i]);
    return out;
}

Quad view_screen_to_document(const Quad& quad, const DocView& view, ViewPoint origin) {
    Frame f = frame_of(view, origin);
    Quad out;
    for (size_t i = 0; i < 4; ++i) out[i] = to_document(f, origin, view, quad[i]);
    return out;
}

ViewPoint view_screen_point_to_document(const DocView& view, ViewPoint origin, ViewPoint point) {
    return to_document(frame_of(view, origin), origin, view, point);
}

DocumentToScreen::DocumentToScreen(const DocView& view, ViewPoint origin) {
    const Frame f = frame_of(view, origin);
    s_ = f.s;
    bx_ = f.b.x;
    by_ = f.b.y;
    cx_ = f.c.x;
    cy_ = f.c.y;
    cs_ = f.cs;
    sn_ = f.sn;
    rotate_ = f.rotate;
    flip_ = f.flip;
}

// Rebuilds the Frame by position, so the values must follow the order of its fields.
ViewPoint DocumentToScreen::operator()(ViewPoint document) const {
    return to_screen(Frame{s_, {bx_, by_}, {cx_, cy_}, cs_, sn_, rotate_, flip_}, document);
}

std::vector<ViewPoint> view_rect_to_screen_polygon(const DocView& view, ViewPoint origin, float x0, float y0,
                                                   float x1, float y1) {
    Frame f = frame_of(view, origin);
    std::vector<ViewPoint> pts = {to_screen(f, {x0, y0}), to_screen(f, {x1, y0}), to_screen(f, {x1, y1}),
                                  to_screen(f, {x0, y1})};
    // Only an angle of exactly 0 snaps: 10.3 becomes 10.5 and 10.6 becomes 11.5.
    if (view.view_angle == 0.f)
        for (auto& p : pts) p = {round_half_away(p.x) + 0.5f, round_half_away(p.y) + 0.5f};
    return pts;
}

Quad round_quad(const Quad& quad) {
    Quad out;
    for (size_t i = 0; i < 4; ++i) out[i] = {round_half_away(quad[i].x), round_half_away(quad[i].y)};
    return out;
}

Quad translate_quad(const Quad& quad, ViewPoint by) {
    Quad out;
    for (size_t i = 0; i < 4; ++i) out[i] = {quad[i].x + by.x, quad[i].y + by.y};
    return out;
}

// Uses the same turning sense as to_screen: 90 degrees about (0, 0) takes (1, 0) to (0, 1).
Quad rotate_quad_about(const Quad& quad, ViewPoint pivot, float degrees) {
    const float theta = degrees * 0.017453292f;
    const float c = std::cos(theta), n = std::sin(theta);
    Quad out;
    for (size_t i = 0; i < 4; ++i) {
        float dx = quad[i].x - pivot.x, dy = quad[i].y - pivot.y;
        out[i] = {pivot.x + dx * c - dy * n, pivot.y + dy * c + dx * n};
    }
    return out;
}

const std::array<float, 31>& zoom_ladder() { return kLadder; }

// The small factor lets a zoom a hair under a step count as being on it: 0.99995 goes to 2, not to
// 1.
float zoom_in_step(float zoom) {
    const float z = zoom * 1.0001f;
    if (std::isnan(z)) return 64.f;
    for (float level : kLadder)
        if (level > z) return level;
    return 64.f;
}

float zoom_out_step(float zoom) {
    const float z = zoom * 0.9999f;
    if (std::isnan(z)) return 0.01f;
    for (auto it = kLadder.rbegin(); it != kLadder.rend(); ++it)
        if (*it < z) return *it;
    return 0.01f;
}

// Uses the current zoom, so set that first. The pan is rounded in device pixels: at 2 pixels per
// point it lands on half points.
void center_document_in_view(DocView& view, float aw, float ah) {
    const float ppp = view.pixels_per_point;
    const float s = view.zoom / ppp;
    const float w = static_cast<float>(view.doc_width()), h = static_cast<float>(view.doc_height());
    view.pan.x = round_half_away((aw - w * s) * 0.5f * ppp) / ppp;
    view.pan.y = round_half_away((ah - h * s) * 0.5f * ppp) / ppp;
}

void zoom_view_about(DocView& view, float new_zoom, float ax, float ay) {
    const float ppp = view.pixels_per_point;
    // With this argument order a NaN request becomes 0.002 instead of passing through.
    float z = std::min(32.f, std::max(0.002f, new_zoom));
    // Asked for as much or more (a zoom-in at the top of the steps), a view already past
    // the limit (a fit may go to 64) keeps its zoom.
    if (new_zoom >= view.zoom && z < view.zoom) z = view.zoom;
    const float s_old = view.zoom / ppp;
    const float s_new = z / ppp;
    view.zoom = z;
    // Keeps the document point under the anchor in place, up to the rounding below. With anchor
    // 100, pan 20 and a scale going from 1 to 2, the pan becomes 100 - 2 * 80 = -60. It holds for
    // flipped and rotated views too, because their pivot, the document's centre, scales about the
    // anchor as well.
    const float px = ax - s_new * (ax - view.pan.x) / s_old;
    const float py = ay - s_new * (ay - view.pan.y) / s_old;
    view.pan.x = round_half_away(px * ppp) / ppp;
    view.pan.y = round_half_away(py * ppp) / ppp;
}

void fit_rect_in_view(DocView& view, float aw, float ah, const Rect& r) {
    // An empty rectangle changes nothing, so needs_fit keeps its value.
    if (r.width == 0 || r.height == 0) return;
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    const float a = (aw - 40.f) / w, b = (ah - 40.f) / h;
    float k = std::isnan(b) ? a : std::min(a, b);
    // An area under 40 points gives a negative scale, which is raised to 0.01 here. An 840 × 640
    // area and a 400 × 400 rectangle give min(2, 1.5) = 1.5.
    k = std::min(64.f, std::max(0.01f, k));
    view.zoom = k * view.pixels_per_point;
    view.needs_fit = false;
    view.pan.x = aw / 2.f - k * (static_cast<float>(r.x) + w / 2.f);
    view.pan.y = ah / 2.f - k * (static_cast<float>(r.y) + h / 2.f);
}

std::optional<Rect> visible_document_rect(const DocView& v, const CanvasRect& canvas) {
    const Quad corners{canvas.min, {canvas.max.x, canvas.min.y}, canvas.max, {canvas.min.x, canvas.max.y}};
    const Quad doc = view_screen_to_document(corners, v, canvas.min);
    // A rotated canvas covers a slanted quad and a flipped one swaps left and right, so the bounds
    // are taken over the four mapped corners.
    float lo_x = doc[0].x, hi_x = doc[0].x, lo_y = doc[0].y, hi_y = doc[0].y;
    for (const ViewPoint& p : doc) {
        lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
        lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
    }
    const auto axis = [](float lo, float hi, uint32_t size) {
        // The margin is added in 64 bits so it cannot overflow. Edges 10.4 and 20.2 become 9 and
        // 22.
        int64_t a = int64_t(to_i32(std::floor(double(lo)))) - 1, b = int64_t(to_i32(std::ceil(double(hi)))) + 1;
        return std::array<int64_t, 2>{std::max<int64_t>(std::min(a, b), 0), std::min<int64_t>(std::max(a, b), size)};
    };
    const auto x = axis(lo_x, hi_x, v.doc_width()), y = axis(lo_y, hi_y, v.doc_height());
    if (x[1] - x[0] <= 0 || y[1] - y[0] <= 0) return std::nullopt;
    return Rect{int32_t(x[0]), int32_t(y[0]), int32_t(x[1] - x[0]), int32_t(y[1] - y[0])};
}

}  // namespace orvane
