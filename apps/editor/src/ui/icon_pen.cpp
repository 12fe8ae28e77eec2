/*
 * Turns design-unit shapes into ImDrawList calls: the drawing methods return early for input that
 * would show nothing, then shift the points by the origin and hand them over in the pen's colour.
 * Filling takes a longer route, where a concave outline is given one turning direction and cut
 * into triangles, because ImGui's polygon fill expects convex shapes. The pen keeps a plain
 * pointer to the draw list, which must outlive it.
 */
#include "ui/icon_pen.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvane::ui {

namespace {

// Twice the signed area of triangle o, a, b: positive for a clockwise turn on screen, so (0,0),
// (1,0), (0,1) gives 1, and 0 when the three lie on one line.
float cross(ImVec2 o, ImVec2 a, ImVec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Twice the signed area: positive when the points turn clockwise on screen (y down).
float signed_area(const std::vector<ImVec2>& p) {
    float s = 0.f;
    for (size_t i = 0, n = p.size(); i < n; ++i) s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return s;
}

// Compares turn directions alone. Straight corners and repeated points give a cross product of 0
// and have no say.
bool convex(const std::vector<ImVec2>& p) {
    int sign = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const float c = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        if (c == 0.f) continue;
        const int s = c > 0.f ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Needs positive corner order. A point on an edge counts as inside, which keeps ears() from
// clipping a triangle that another vertex touches.
bool inside_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return d1 >= 0.f && d2 >= 0.f && d3 >= 0.f;
}

// Ear clipping of a simple polygon whose points turn with positive cross products.
std::vector<std::array<ImVec2, 3>> ears(std::vector<ImVec2> p) {
    std::vector<std::array<ImVec2, 3>> out;
    // Each pass cuts one corner, so n points give n - 2 triangles: 5 points yield two ears and the
    // closing triangle.
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0, n = p.size(); i < n; ++i) {
            const ImVec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (cross(a, b, c) <= 0.f) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k)
                if (k != i && k != (i + 1) % n && k != (i + n - 1) % n) empty = !inside_triangle(p[k], a, b, c);
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + std::ptrdiff_t(i));
            clipped = true;
            // The erase has shifted the indices and outdated n, so the search starts afresh.
            break;
        }
        if (!clipped) break;  // not a simple polygon: what is left stays unfilled
    }
    if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
    return out;
}

}  // namespace

ImVec2 rect_centre(ImVec2 min, ImVec2 max) { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }

IconPen::IconPen(ImDrawList& painter, ImVec2 origin, ImU32 colour) : painter_(&painter), origin_(origin), colour_(colour) {}

IconPen IconPen::centred(ImDrawList& painter, ImVec2 min, ImVec2 max, float box, ImU32 colour) {
    const ImVec2 c = rect_centre(min, max);
    return IconPen(painter, ImVec2(c.x - box * 0.5f, c.y - box * 0.5f), colour);
}

bool IconPen::visible() const { return (colour_ >> IM_COL32_A_SHIFT & 0xFF) != 0; }

void IconPen::polyline(std::span<const ImVec2> points, float width) const {
    if (!visible() || width <= 0.f || points.size() < 2) return;
    std::vector<ImVec2> on_screen;
    on_screen.reserve(points.size());
    for (ImVec2 p : points) on_screen.push_back(at(p));
    painter_->AddPolyline(on_screen.data(), int(on_screen.size()), colour_, ImDrawFlags_None, width);
}

void IconPen::closed_polyline(std::span<const ImVec2> points, float width) const {
    if (!visible() || width <= 0.f || points.size() < 3) return;
    std::vector<ImVec2> on_screen;
    on_screen.reserve(points.size());
    for (ImVec2 p : points) on_screen.push_back(at(p));
    painter_->AddPolyline(on_screen.data(), int(on_screen.size()), colour_, ImDrawFlags_Closed, width);
}

void IconPen::fill_polygon(std::span<const ImVec2> points) const {
    if (!visible() || points.size() < 3) return;
    std::vector<ImVec2> p;
    for (ImVec2 q : points)
        if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(at(q));
    // A repeated first point would add an edge of no length, since the fill closes the outline by
    // itself.
    if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    if (p.size() < 3) return;
    if (convex(p)) {
        painter_->AddConvexPolyFilled(p.data(), int(p.size()), colour_);
        return;
    }
    // ears() accepts positive turns alone; in the opposite order it would find every outward
    // corner unfit to clip.
    if (signed_area(p) < 0.f) std::reverse(p.begin(), p.end());
    for (const auto& t : ears(p)) painter_->AddConvexPolyFilled(t.data(), 3, colour_);
}

void IconPen::dashed_polyline(std::span<const ImVec2> points, float width, float dash, float gap) const {
    if (!visible() || width <= 0.f || dash <= 0.f || points.size() < 2) return;
    const float period = dash + std::max(gap, 0.f);
    // Carried over from one segment to the next. With dash 4 and gap 2, a first segment of 5
    // leaves phase at 5 on the corner, so the second begins with 1 unit of gap.
    float phase = 0.f;  // distance into the current period
    std::vector<ImVec2> run;
    auto flush = [&] {
        if (run.size() >= 2) painter_->AddPolyline(run.data(), int(run.size()), colour_, ImDrawFlags_None, width);
        run.clear();
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const ImVec2 a = at(points[i]), b = at(points[i + 1]);
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        float done = 0.f;
        // A segment of no length skips the loop, so the divisions by len never see 0.
        while (done < len) {
            const bool in_dash = phase < dash;
            const float step = std::min((in_dash ? dash : period) - phase, len - done);
            const float t0 = done / len, t1 = (done + step) / len;
            if (in_dash) {
                // A dash that crosses a corner already holds that corner as its last point, so it
                // bends there as one joined line.
                if (run.empty()) run.push_back(ImVec2(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0));
                run.push_back(ImVec2(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1));
            }
            done += step;
            phase += step;
            if (in_dash && phase >= dash) flush();
            if (phase >= period) phase = 0.f;
        }
    }
    flush();
}

void IconPen::segment(ImVec2 a, ImVec2 b, float width) const {
    if (!visible() || width <= 0.f) return;
    // Not AddLine, which moves the line half a point down and right.
    const ImVec2 ends[2] = {at(a), at(b)};
    painter_->AddPolyline(ends, 2, colour_, ImDrawFlags_None, width);
}

void IconPen::rect_outline(ImVec2 a, ImVec2 b, float rounding, float width) const {
    if (!visible() || width <= 0.f) return;
    // Not AddRect, which pulls the outline half a point inside.
    painter_->PathRect(at(a), at(b), rounding);
    painter_->PathStroke(colour_, ImDrawFlags_Closed, width);
}

void IconPen::rect_outline_inside(ImVec2 a, ImVec2 b, float rounding, float width) const {
    // The stroke reaches half its width to each side: 2 … 14 at width 1 is stroked along 2.5 …
    // 13.5 and covers 2 … 14.
    const float h = width * 0.5f;
    rect_outline(ImVec2(a.x + h, a.y + h), ImVec2(b.x - h, b.y - h), std::max(rounding - h, 0.f), width);
}

void IconPen::rect_filled(ImVec2 a, ImVec2 b, float rounding) const {
    if (!visible()) return;
    painter_->AddRectFilled(at(a), at(b), colour_, rounding);
}

void IconPen::circle(ImVec2 centre, float radius, float width) const {
    if (!visible() || width <= 0.f) return;
    // Not AddCircle, which draws half a point smaller; its segment count is kept.
    if (radius <= 0.f) return;
    const int n = std::max(painter_->_CalcCircleAutoSegmentCount(radius), 3);
    // Stops one step short of the full turn, as the closed stroke adds the last side: n = 12 gives
    // 12 points over 330°.
    painter_->PathArcTo(at(centre), radius, 0.f, 2.f * std::numbers::pi_v<float> * float(n - 1) / float(n), n - 1);
    painter_->PathStroke(colour_, ImDrawFlags_Closed, width);
}

void IconPen::dot(ImVec2 centre, float radius) const {
    if (!visible()) return;
    painter_->AddCircleFilled(at(centre), radius, colour_, 0);
}

void IconPen::text(ImVec2 centre, float size, std::string_view text) const {
    if (!visible() || text.empty()) return;
    ImFont* font = ImGui::GetFont();
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Both ends are passed, so the view needs no terminating zero; a wrap width of 0 turns
    // wrapping off.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, begin, end);
    const ImVec2 c = at(centre);
    painter_->AddText(font, size, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f), colour_, begin, end);
}

}  // namespace orvane::ui
