/*
 * Samples curves at integer indices. Each generator passes over() a formula that depends on the
 * index and not on first, so a partial range returns the same points as that stretch of the whole
 * curve, and ranges 0 … 8 and 8 … 16 meet in point 8. The circular shapes go through polar(),
 * which takes radians.
 */
#include "ui/icon_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::ui {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

template <class F>
std::vector<ImVec2> over(int first, int last, F point) {
    std::vector<ImVec2> out;
    if (last < first) return out;
    // Widened first, as last - first + 1 can overflow int for a wide range.
    out.reserve(size_t(int64_t(last) - first + 1));
    for (int i = first; i <= last; ++i) out.push_back(point(i));
    return out;
}

// Angle 0 points right and, with y down, growing angles run clockwise on screen.
ImVec2 polar(ImVec2 c, float rx, float ry, float a) { return ImVec2(c.x + rx * std::cos(a), c.y + ry * std::sin(a)); }

}  // namespace

std::vector<ImVec2> arc_points(ImVec2 centre, float rx, float ry, float start, float end) {
    // From 0° to 95° this gives 10 segments of 9.5°. The sweep loses its sign here alone, so an
    // end below start still runs backwards.
    const int n = std::max(int(std::ceil(std::fabs(end - start) / 10.f)), 2);
    return over(0, n, [&](int i) {
        return polar(centre, rx, ry, (start + (end - start) * float(i) / float(n)) * kPi / 180.f);
    });
}

std::vector<ImVec2> stamp_rosette_points() {
    return over(0, 64, [](int i) {
        // cos(8t) makes eight lobes of 8 samples each, the radius swinging between 5.5 and 7.3.
        const float t = 2.f * kPi * float(i) / 64.f, r = 6.4f + 0.9f * std::cos(8.f * t);
        return polar(ImVec2(10.f, 10.f), r, r, t);
    });
}

std::vector<ImVec2> pentagon_points() {
    // -90° puts the first corner at the top, (10, 3.5); index 5 comes back to it and closes the
    // outline.
    return over(0, 5, [](int i) { return polar(ImVec2(10.f, 10.5f), 7.f, 7.f, (float(i) * 72.f - 90.f) * kPi / 180.f); });
}

std::vector<ImVec2> star_points() {
    return over(0, 10, [](int i) {
        const float r = i % 2 ? 3.2f : 7.5f;
        return polar(ImVec2(10.f, 10.5f), r, r, (float(i) * 36.f - 90.f) * kPi / 180.f);
    });
}

std::vector<ImVec2> half_disc_points() {
    return over(0, 12, [](int i) { return polar(ImVec2(8.f, 8.f), 5.5f, 5.5f, (float(i) / 12.f + 0.5f) * kPi); });
}

std::vector<ImVec2> half_circle_points(ImVec2 centre, bool left, int first, int last) {
    return over(first, last, [&](int i) {
        return polar(centre, 6.f, 6.f, float(i) * kPi / 16.f + (left ? kPi / 2.f : -kPi / 2.f));
    });
}

std::vector<ImVec2> rect_ellipse_points(ImVec2 min, ImVec2 max, int first, int last) {
    const ImVec2 c((min.x + max.x) / 2.f, (min.y + max.y) / 2.f);
    return over(first, last,
                [&](int i) { return polar(c, (max.x - min.x) / 2.f, (max.y - min.y) / 2.f, 2.f * kPi * float(i) / 64.f); });
}

std::vector<ImVec2> warp_mesh_line_points(const std::function<ImVec2(float u, float v)>& surface_on_screen,
                                          float e, bool along_first, int first, int last) {
    return over(first, last, [&](int i) {
        const float t = float(i) / 24.f;
        return along_first ? surface_on_screen(t, e) : surface_on_screen(e, t);
    });
}

std::vector<ImVec2> hump_points(ImVec2 base, int first, int last) {
    return over(first, last, [&](int i) {
        // Feet at base.y + 4 and top at base.y - 4, so base is the middle of the height.
        return ImVec2(base.x + float(i) - 6.f, base.y + 4.f - 8.f * std::sin(kPi * float(i) / 12.f));
    });
}

std::vector<ImVec2> s_curve_points(ImVec2 centre, int first, int last) {
    return over(first, last, [&](int i) {
        const float d = float(i) / 12.f;
        // The cubic is level at both ends and passes through the centre at index 6: d = 0.5 gives
        // 7 - 14 · 0.5 = 0.
        return ImVec2(centre.x + 14.f * d - 7.f, centre.y + 7.f - 14.f * (3.f - 2.f * d) * d * d);
    });
}

std::vector<ImVec2> ring_points(ImVec2 centre, int first, int last) {
    return over(first, last,
                [&](int i) { return polar(ImVec2(centre.x, centre.y + 2.f), 5.f, 5.f, 2.f * kPi * float(i) / 20.f); });
}

std::vector<ImVec2> rotate_cursor_arc_points(ImVec2 box_origin, int first, int last) {
    return over(first, last, [&](int i) {
        return polar(ImVec2(box_origin.x + 12.f, box_origin.y + 12.f), 7.f, 7.f, (-60.f + 22.5f * float(i)) * kPi / 180.f);
    });
}

std::vector<ImVec2> liquify_arc_points(ImVec2 centre, int first, int last) {
    return over(first, last, [&](int i) { return polar(centre, 5.5f, 5.5f, (0.15f + 0.12f * float(i)) * kPi); });
}

std::vector<ImVec2> spiral_points(ImVec2 centre, int first, int last) {
    return over(first, last, [&](int i) {
        const float e = float(i) / 24.f, r = 1.f + 5.5f * e;
        return polar(centre, r, r, 2.4f * kPi * e);
    });
}

}  // namespace orvane::ui
