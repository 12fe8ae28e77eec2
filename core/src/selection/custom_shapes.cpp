/*
 * Makes closed vector outlines: a fixed set of named shapes in roughly unit coordinates, and
 * polygon or star corners fitted to a given rectangle. Curved shapes list two handles with each
 * anchor, while straight-edged ones go through polygon_custom_shape, which puts both handles on
 * the corner. Each path made here holds a single closed subpath.
 */
#include "selection/custom_shapes.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "ops/shape_points.h"

namespace orvane {
namespace {

// The point, then the handle toward the previous anchor, then the handle toward the next one, all
// as absolute positions rather than offsets from the point.
struct CurvedAnchor {
    float px, py, ix, iy, ox, oy;
};

VecPath curved_shape(std::string name, std::initializer_list<CurvedAnchor> anchors) {
    SubPath sp;
    // Closing joins the last anchor to the first, so the lists do not repeat their starting point.
    sp.closed = true;
    for (const CurvedAnchor& a : anchors) sp.anchors.push_back(Anchor{{a.px, a.py}, {a.ix, a.iy}, {a.ox, a.oy}});
    VecPath path;
    path.name = std::move(name);
    path.subpaths.push_back(std::move(sp));
    return path;
}

VecPath corner_shape(std::string name, std::initializer_list<Point2f> points) {
    const std::vector<Point2f> pts(points);
    return polygon_custom_shape(std::move(name), pts);
}

}  // namespace

std::vector<Point2f> polygon_star_points(uint32_t sides, bool star, float inner_ratio, float x, float y, float width,
                                         float height) {
    // 0 … 3 sides all give a triangle. A star has two points per side count, so 5 gives 10.
    const size_t n = sides < 4 ? 3 : size_t(sides);
    const size_t m = star ? 2 * n : n;
    // The lower limit keeps a star's inner points from collapsing into the centre; at 1 they lie
    // as far out as the tips.
    const float q = std::clamp(inner_ratio, 0.05f, 1.f);
    const std::vector<PointF64> unit = polygon_corner_points(0, m, m, star, q);
    // Starting from infinities, the first point sets all four limits. The declarations depend on
    // their order, as the later ones are derived from min_x.
    double min_x = std::numeric_limits<double>::infinity(), min_y = min_x, max_x = -min_x, max_y = -min_x;
    for (const PointF64& p : unit) {
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    // The box measured from the points is passed as the source area, so the shape is fitted by its
    // real extent, which for a triangle is not centred on the origin.
    return fit_points_to_rect(unit, min_x, min_y, max_x, max_y, x, y, width, height);
}

VecPath polygon_custom_shape(std::string name, std::span<const Point2f> points) {
    SubPath sp;
    sp.closed = true;
    // With both handles on the point itself, the edges on either side are straight.
    for (const Point2f& p : points) sp.anchors.push_back(Anchor{p, p, p});
    VecPath path;
    path.name = std::move(name);
    path.subpaths.push_back(std::move(sp));
    return path;
}

std::vector<VecPath> builtin_custom_shapes() {
    std::vector<VecPath> shapes;
    // y grows downward: the notch is at 0.25 and the tip at 0.95. Handles may leave the unit
    // square, as 1.02 and -0.02 do here, so it must not be taken as a limit for them.
    shapes.push_back(curved_shape("Heart", {{0.5f, 0.25f, 0.42f, 0.08f, 0.58f, 0.08f},
                                            {0.98f, 0.32f, 0.92f, 0.06f, 1.02f, 0.55f},
                                            {0.5f, 0.95f, 0.82f, 0.72f, 0.5f, 0.95f},
                                            {0.02f, 0.32f, -0.02f, 0.55f, 0.08f, 0.06f}}));
    shapes.push_back(polygon_custom_shape("Star", star_outline_points(0, 10)));
    shapes.push_back(corner_shape(
        "Arrow", {{0.f, 0.35f}, {0.55f, 0.35f}, {0.55f, 0.12f}, {1.f, 0.5f}, {0.55f, 0.88f}, {0.55f, 0.65f}, {0.f, 0.65f}}));
    shapes.push_back(corner_shape(
        "Checkmark", {{0.02f, 0.55f}, {0.16f, 0.41f}, {0.38f, 0.63f}, {0.84f, 0.12f}, {0.98f, 0.26f}, {0.38f, 0.9f}}));
    // Each rounded corner spans 0.18 with handles 0.099411 long, about 0.5523 of that, which
    // brings a cubic curve close to a quarter circle. The three anchors from (0.42, 0.72) to
    // (0.24, 0.72) have no handles and form the sharp tail.
    shapes.push_back(curved_shape("Talk Bubble", {{0.18f, 0.05f, 0.080589f, 0.05f, 0.18f, 0.05f},
                                                  {0.82f, 0.05f, 0.82f, 0.05f, 0.919411f, 0.05f},
                                                  {1.f, 0.23f, 1.f, 0.130589f, 1.f, 0.23f},
                                                  {1.f, 0.54f, 1.f, 0.54f, 1.f, 0.639411f},
                                                  {0.82f, 0.72f, 0.919411f, 0.72f, 0.82f, 0.72f},
                                                  {0.42f, 0.72f, 0.42f, 0.72f, 0.42f, 0.72f},
                                                  {0.18f, 0.97f, 0.18f, 0.97f, 0.18f, 0.97f},
                                                  {0.24f, 0.72f, 0.24f, 0.72f, 0.24f, 0.72f},
                                                  {0.18f, 0.72f, 0.18f, 0.72f, 0.080589f, 0.72f},
                                                  {0.f, 0.54f, 0.f, 0.639411f, 0.f, 0.54f},
                                                  {0.f, 0.23f, 0.f, 0.23f, 0.f, 0.130589f}}));
    shapes.push_back(corner_shape(
        "Lightning", {{0.58f, 0.f}, {0.18f, 0.56f}, {0.46f, 0.56f}, {0.34f, 1.f}, {0.82f, 0.38f}, {0.53f, 0.38f}, {0.7f, 0.f}}));
    // Two anchors are enough because the handles bend the edges apart: one passes toward the upper
    // left, the other toward the lower right.
    shapes.push_back(curved_shape("Leaf", {{0.05f, 0.95f, 0.7f, 1.f, 0.f, 0.3f}, {0.95f, 0.05f, 0.3f, 0.f, 1.f, 0.7f}}));
    // The outer edge runs through (0.02, 0.5); the fourth anchor at (0.25, 0.5) leads the inner
    // edge back to the top.
    shapes.push_back(curved_shape("Crescent Moon", {{0.55f, 0.02f, 0.3f, 0.15f, 0.2f, 0.f},
                                                    {0.02f, 0.5f, 0.02f, 0.2f, 0.02f, 0.8f},
                                                    {0.55f, 0.98f, 0.2f, 1.f, 0.3f, 0.85f},
                                                    {0.25f, 0.5f, 0.25f, 0.75f, 0.25f, 0.25f}}));
    shapes.push_back(corner_shape("Cross", {{0.35f, 0.f}, {0.65f, 0.f}, {0.65f, 0.35f}, {1.f, 0.35f}, {1.f, 0.65f},
                                            {0.65f, 0.65f}, {0.65f, 1.f}, {0.35f, 1.f}, {0.35f, 0.65f}, {0.f, 0.65f},
                                            {0.f, 0.35f}, {0.35f, 0.35f}}));
    return shapes;
}

}  // namespace orvane
