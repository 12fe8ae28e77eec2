#pragma once
// Point lists and point transforms for shape thumbnails, small glyphs and path previews,
// and two small searches. Screen convention: x right, y down, so −π/2 points up.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/vec_path.h"

namespace orvane::ui {

// Vertices of an n-gon in the unit square, the first at the top centre; with an inner
// ratio the odd vertices lie at that fraction of the radius (a star).
std::vector<Point2f> regular_polygon_points(uint32_t n, std::optional<float> inner_ratio = std::nullopt);
// A 64-segment circle in the unit square from the right, over first … last.
std::vector<Point2f> unit_circle_points(int first, int last);
// 48 segments about `centre` along two axis vectors, the radius scaled by 0.8 and the
// second axis by the roundness, over first … last.
std::vector<Point2f> ellipse_points(Point2f centre, Point2f axis_u, Point2f axis_v, float radius, float roundness,
                                    int first, int last);
// Ten points of a five-pointed star, tips on radius 5.76 (the first up), notches 2.448.
std::vector<Point2f> star5_points(Point2f centre);

// The polygons of more than two points, in order (a line draws nothing in a thumbnail).
std::vector<std::vector<Point2f>> keep_polygons_with_three_points(const std::vector<std::vector<Point2f>>& polygons);

// p · s + (1, 1).
std::vector<Point2f> scale_points_plus_one(std::span<const Point2f> points, float scale);
std::vector<std::vector<Point2f>> scale_points_plus_one(const std::vector<std::vector<Point2f>>& lists, float scale);
// p + offset − (inset, inset).
std::vector<Point2f> offset_points(std::span<const Point2f> points, Point2f offset, float inset);
// Positions rounded half away from zero, handles dropped: per sub-path, or one flat list.
std::vector<std::vector<Point2f>> round_anchor_points(const std::vector<SubPath>& path);
std::vector<Point2f> round_anchor_points(std::span<const Anchor> anchors);
// All three points of each anchor: (p − origin) / size; p · (max − min) + min; p + offset.
std::vector<Anchor> normalize_anchors(std::span<const Anchor> anchors, Point2f origin, Point2f size);
std::vector<Anchor> denormalize_anchors(std::span<const Anchor> anchors, Point2f min, Point2f max);
std::vector<Anchor> translate_anchors(std::span<const Anchor> anchors, Point2f offset);
Quad rotate_quad(const Quad& quad, Point2f centre, float cosine, float sine);
Quad offset_quad(const Quad& quad, Point2f offset);

// The first point whose angle from `centre`, less `start` and taken into [0, 2π), lies
// strictly between 0 and `sweep`, with that angle.
std::optional<std::pair<Point2f, float>> first_point_in_sector(std::span<const Point2f> points, Point2f centre,
                                                               float start, float sweep);
// Inclusive bounds x0 … x1, y0 … y1.
struct InclusiveRect {
    uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
};
std::vector<bool> rects_touching_view(std::span<const InclusiveRect> rects, const ViewRect& view);
struct PlacedItem {
    float position = 0.f;
    uint8_t kind = 0;
};
// Some item of `kind` with 0 ≤ position ≤ limit.
bool any_item_within(std::span<const PlacedItem> items, uint8_t kind, float limit);

}  // namespace orvane::ui
