/*
 * Builds the vector outline that a shape drag describes. A line is worked out from its two end
 * points, while the other tools first reduce the drag to a whole-pixel box and fit their points
 * into it. Straight-edged shapes pass through closed_corners; custom shapes keep their preset's
 * anchors, mapped into the box. A drag that is too small, an unknown tool or an empty preset list
 * gives no outline.
 */
#include "tools/shape_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.h"
#include "selection/custom_shapes.h"
#include "settings/custom_shapes.h"
#include "ui/point_geometry.h"

namespace orvane {

namespace {

struct Box {
    int32_t left, top, width, height;
};

std::optional<Box> drag_box(Point2f start, Point2f current, bool constrain, bool from_centre) {
    float dx = current.x - start.x, dy = current.y - start.y;
    // The longer side sets both, each keeping its own direction. From (10, 10) to (30, -5) the
    // offsets 20 and -15 become 20 and -20, giving a 20 × 20 box at (10, -10); from the centre it
    // is 40 × 40 at (-10, -10).
    if (constrain) {
        const float s = std::max(std::fabs(dx), std::fabs(dy));
        dx = dx < 0.f ? -s : s;
        dy = dy < 0.f ? -s : s;
    }
    const Point2f far{start.x + dx, start.y + dy};
    const Point2f near = from_centre ? Point2f{start.x - dx, start.y - dy} : start;
    const int32_t left = round_to_i32(std::min(near.x, far.x)), right = round_to_i32(std::max(near.x, far.x));
    const int32_t top = round_to_i32(std::min(near.y, far.y)), bottom = round_to_i32(std::max(near.y, far.y));
    // Taken in 64 bits because the difference of two extreme 32-bit edges would overflow; the size
    // is capped at INT32_MAX afterwards.
    const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
    if (width < 1 || height < 1) return std::nullopt;
    return Box{left, top, int32_t(std::min<int64_t>(width, INT32_MAX)), int32_t(std::min<int64_t>(height, INT32_MAX))};
}

SubPath closed_corners(const std::vector<Point2f>& points) {
    SubPath sub;
    // Point and both handles coincide, which makes every segment straight.
    for (const Point2f& p : points) sub.anchors.push_back(Anchor{p, p, p});
    sub.closed = true;
    return sub;
}

std::optional<VecPath> line_outline(const ShapeToolOptions& o, Point2f start, Point2f current, bool constrain) {
    const float dx = current.x - start.x, dy = current.y - start.y;
    Point2f end = current;
    if (constrain) {
        constexpr float kStep = std::numbers::pi_v<float> / 4.f;
        // The angle snaps to the nearest step while the drag's length is kept: an offset of (10,
        // 3) is about 17°, so k is 0 and the line runs level for about 10.4 pixels.
        const float k = std::round(std::atan2(dy, dx) / kStep), length = std::hypot(dx, dy);
        end = {start.x + length * std::cos(k * kStep), start.y + length * std::sin(k * kStep)};
    }
    const float length = std::hypot(end.x - start.x, end.y - start.y);
    // Written as a negation so that a NaN length is turned away too. It also keeps the division
    // below from meeting zero.
    if (!(length >= 1.f)) return std::nullopt;
    const float w = std::max(o.line_weight, 1.f);
    // u points along the line and n across it, so the corners below are offsets from an end point
    // in those two directions.
    const Point2f u{(end.x - start.x) / length, (end.y - start.y) / length}, n{-u.y, u.x};
    const auto at = [](Point2f p, Point2f a, float ka, Point2f b, float kb) {
        return Point2f{p.x + a.x * ka + b.x * kb, p.y + a.y * ka + b.y * kb};
    };
    VecPath path{"Line", {}};
    path.subpaths.push_back(closed_corners(
        {at(start, n, w / 2.f, u, 0.f), at(end, n, w / 2.f, u, 0.f), at(end, n, -w / 2.f, u, 0.f), at(start, n, -w / 2.f, u, 0.f)}));
    if (o.arrowhead_end)
        path.subpaths.push_back(closed_corners({end, at(end, u, -5.f * w, n, 2.5f * w), at(end, u, -5.f * w, n, -2.5f * w)}));
    if (o.arrowhead_start)
        path.subpaths.push_back(
            closed_corners({start, at(start, u, 5.f * w, n, -2.5f * w), at(start, u, 5.f * w, n, 2.5f * w)}));
    return path;
}

}  // namespace

std::optional<VecPath> shape_outline_for_drag(const std::string& tool, const ShapeToolOptions& options, Point2f start,
                                              Point2f current, bool constrain, bool from_centre) {
    // Handled before the box, since a level or upright line has a box without height or width and
    // would be rejected there.
    if (tool == "line") return line_outline(options, start, current, constrain);
    const auto box = drag_box(start, current, constrain, from_centre);
    if (!box) return std::nullopt;
    const float x = float(box->left), y = float(box->top), w = float(box->width), h = float(box->height);
    if (tool == "triangle" || tool == "polygon") {
        const bool triangle = tool == "triangle";
        const uint32_t n = triangle ? 3 : std::max<uint32_t>(options.sides, 3);
        const bool star = !triangle && options.star;
        const char* name = triangle ? "Triangle" : star ? "Star" : "Polygon";
        return VecPath{name, {closed_corners(polygon_star_points(n, star, options.star_ratio, x, y, w, h))}};
    }
    if (tool != "custom_shape") return std::nullopt;
    const std::vector<VecPath> presets = all_shape_presets();
    if (presets.empty()) return std::nullopt;
    // A copy, as its name and anchors are changed below. An index past the end takes the last
    // preset.
    VecPath shape = presets[std::min<uint64_t>(options.custom_shape_index, presets.size() - 1)];
    shape.name = "Shape";
    for (SubPath& sub : shape.subpaths) sub.anchors = ui::denormalize_anchors(sub.anchors, {x, y}, {x + w, y + h});
    return shape;
}

}  // namespace orvane
