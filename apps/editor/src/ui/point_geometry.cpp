/*
 * Builds outlines for small shapes, maps point lists, anchors and quads to new positions, and
 * answers a few questions about sectors, rectangles and placed items. Curves are sampled at equal
 * angle steps through one index-range helper, and the anchor transforms share another helper that
 * treats an anchor's points alike. The functions return new values and leave their inputs as they
 * were.
 */
#include "ui/point_geometry.h"

#include <cmath>
#include <numbers>

namespace orvane::ui {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Both ends are included, and last < first gives an empty list. For a circle of 64 steps, 0 … 64
// therefore repeats the start as a closing point, while 0 … 63 does not.
template <class F>
std::vector<Point2f> over(int first, int last, F point) {
    std::vector<Point2f> out;
    for (int i = first; i <= last; ++i) out.push_back(point(i));
    return out;
}

Point2f add(Point2f a, Point2f b) { return {a.x + b.x, a.y + b.y}; }

// One mapping is applied to all three points, so a transform cannot move an anchor's position and
// leave the other two behind.
template <class F>
std::vector<Anchor> each_point(std::span<const Anchor> anchors, F f) {
    std::vector<Anchor> out;
    out.reserve(anchors.size());
    for (const Anchor& a : anchors) out.push_back({f(a.p), f(a.i), f(a.o)});
    return out;
}

}  // namespace

std::vector<Point2f> regular_polygon_points(uint32_t n, std::optional<float> inner_ratio) {
    std::vector<Point2f> out;
    for (uint32_t k = 0; k < n; ++k) {
        // The quarter turn taken off puts k = 0 at (0.5, 0); with n = 4 the next vertex is (1,
        // 0.5), so the order is clockwise on screen. For n = 0 the loop never runs and nothing is
        // divided.
        const float t = 2.f * kPi * float(k) / float(n) - kPi / 2.f;
        // In a star, n counts tips and notches together, so five tips need n = 10. An odd n would
        // put two outer vertices side by side where the outline closes.
        const float r = inner_ratio && k % 2 ? *inner_ratio : 1.f;
        out.push_back({0.5f + 0.5f * r * std::cos(t), 0.5f + 0.5f * r * std::sin(t)});
    }
    return out;
}

std::vector<Point2f> unit_circle_points(int first, int last) {
    return over(first, last, [](int k) {
        const float t = 2.f * kPi * float(k) / 64.f;
        return Point2f{0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)};
    });
}

std::vector<Point2f> ellipse_points(Point2f c, Point2f u, Point2f v, float radius, float roundness, int first, int last) {
    return over(first, last, [&](int k) {
        const float t = 2.f * kPi * float(k) / 48.f;
        // The axis vectors are used as given, so their lengths scale the ellipse as well; unit
        // vectors keep `radius` in the caller's units.
        const float a = 0.8f * radius * std::cos(t), b = 0.8f * radius * roundness * std::sin(t);
        return Point2f{c.x + u.x * a + v.x * b, c.y + u.y * a + v.y * b};
    });
}

std::vector<Point2f> star5_points(Point2f c) {
    return over(0, 9, [&](int k) {
        const float t = kPi * float(k) / 5.f - kPi / 2.f, r = k % 2 ? 2.448f : 5.76f;
        return Point2f{c.x + r * std::cos(t), c.y + r * std::sin(t)};
    });
}

std::vector<std::vector<Point2f>> keep_polygons_with_three_points(const std::vector<std::vector<Point2f>>& polygons) {
    std::vector<std::vector<Point2f>> kept;
    // Polygons are dropped whole, so an index into the result need not match the input's.
    for (const auto& p : polygons)
        if (p.size() > 2) kept.push_back(p);
    return kept;
}

std::vector<Point2f> scale_points_plus_one(std::span<const Point2f> points, float s) {
    std::vector<Point2f> out;
    for (Point2f p : points) out.push_back({p.x * s + 1.f, p.y * s + 1.f});
    return out;
}

std::vector<std::vector<Point2f>> scale_points_plus_one(const std::vector<std::vector<Point2f>>& lists, float s) {
    std::vector<std::vector<Point2f>> out;
    for (const auto& l : lists) out.push_back(scale_points_plus_one(l, s));
    return out;
}

std::vector<Point2f> offset_points(std::span<const Point2f> points, Point2f offset, float inset) {
    std::vector<Point2f> out;
    for (Point2f p : points) out.push_back({p.x + offset.x - inset, p.y + offset.y - inset});
    return out;
}

std::vector<Point2f> round_anchor_points(std::span<const Anchor> anchors) {
    std::vector<Point2f> out;
    for (const Anchor& a : anchors) out.push_back({std::round(a.p.x), std::round(a.p.y)});
    return out;
}

std::vector<std::vector<Point2f>> round_anchor_points(const std::vector<SubPath>& path) {
    std::vector<std::vector<Point2f>> out;
    // A sub-path without anchors still adds an empty list, which keeps the indices in step with
    // the path.
    for (const SubPath& s : path) out.push_back(round_anchor_points(s.anchors));
    return out;
}

std::vector<Anchor> normalize_anchors(std::span<const Anchor> anchors, Point2f origin, Point2f size) {
    // Both parts of `size` must be non-zero, as they divide. denormalize_anchors undoes this when
    // given min = origin and max = origin + size.
    return each_point(anchors, [&](Point2f p) { return Point2f{(p.x - origin.x) / size.x, (p.y - origin.y) / size.y}; });
}

std::vector<Anchor> denormalize_anchors(std::span<const Anchor> anchors, Point2f min, Point2f max) {
    return each_point(anchors,
                      [&](Point2f p) { return Point2f{p.x * (max.x - min.x) + min.x, p.y * (max.y - min.y) + min.y}; });
}

std::vector<Anchor> translate_anchors(std::span<const Anchor> anchors, Point2f offset) {
    return each_point(anchors, [&](Point2f p) { return add(p, offset); });
}

Quad rotate_quad(const Quad& quad, Point2f c, float cosine, float sine) {
    Quad out;
    for (size_t k = 0; k < 4; ++k) {
        // Works relative to the centre and adds it back at the end. The caller passes the cosine
        // and sine of one angle; other pairs would also scale the quad. With y down a positive
        // angle turns clockwise: cosine 0 and sine 1 take (1, 0) from the centre to (0, 1), below
        // it.
        const float x = quad[k].x - c.x, y = quad[k].y - c.y;
        out[k] = {x * cosine - y * sine + c.x, x * sine + y * cosine + c.y};
    }
    return out;
}

Quad offset_quad(const Quad& quad, Point2f offset) {
    Quad out;
    for (size_t k = 0; k < 4; ++k) out[k] = add(quad[k], offset);
    return out;
}

std::optional<std::pair<Point2f, float>> first_point_in_sector(std::span<const Point2f> points, Point2f c, float start,
                                                               float sweep) {
    const float turn = 2.f * kPi;
    for (Point2f p : points) {
        // fmod keeps the sign of its first argument, so a negative result is moved up one turn: an
        // angle of -3 with start 1 gives -4, then about 2.28. A tiny negative value can round to a
        // full turn in that addition, which the second test brings back to 0.
        float d = std::fmod(std::atan2(p.y - c.y, p.x - c.x) - start, turn);
        if (d < 0.f) d += turn;
        if (d >= turn) d -= turn;
        // The first match in list order wins, not the one nearest to `start`. A sweep of zero or
        // less finds nothing.
        if (d > 0.f && d < sweep) return std::pair{p, d};
    }
    return std::nullopt;
}

std::vector<bool> rects_touching_view(std::span<const InclusiveRect> rects, const ViewRect& view) {
    std::vector<bool> out;
    out.reserve(rects.size());
    for (const InclusiveRect& r : rects)
        out.push_back(view.x + view.width > double(r.x0) && view.x < double(r.x1) + 1.0 &&
                      view.y + view.height > double(r.y0) && view.y < double(r.y1) + 1.0);
    return out;
}

bool any_item_within(std::span<const PlacedItem> items, uint8_t kind, float limit) {
    for (const PlacedItem& i : items)
        if (i.kind == kind && i.position >= 0.f && i.position <= limit) return true;
    return false;
}

}  // namespace orvane::ui
