#pragma once
// Shape outlines for the shape tools and the Shapes panel: regular polygons and stars
// stretched over a rectangle, and the nine built-in custom shapes in the unit square.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/vec_path.h"

namespace orvane {

// The corners of a polygon of `sides` (3 when fewer than 4) or a star of twice as many
// points (inner ratio clamped to 0.05 … 1), first at the top, clockwise on screen; the
// outline's bounding box fills (x, y, width, height) exactly.
std::vector<Point2f> polygon_star_points(uint32_t sides, bool star, float inner_ratio, float x, float y, float width,
                                         float height);
// "Heart", "Star", "Arrow", "Checkmark", "Talk Bubble", "Lightning", "Leaf",
// "Crescent Moon", "Cross": each one closed sub-path in the unit square.
std::vector<VecPath> builtin_custom_shapes();
// One closed sub-path with one anchor per point, handles on their points.
VecPath polygon_custom_shape(std::string name, std::span<const Point2f> points);

}  // namespace orvane
