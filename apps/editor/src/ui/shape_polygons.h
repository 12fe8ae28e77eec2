#pragma once
// The ten built-in shapes as polygons in the unit square, the shape presets' polygons,
// and a shape painted into a small square picture (panel cells, the added layer).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/vec_path.h"

namespace orvane::ui {

using ShapePolygons = std::vector<std::vector<Point2f>>;

inline constexpr uint32_t kBuiltinShapeCount = 10;

// "Rectangle", "Ellipse", "Rounded Rectangle", "Triangle", "Hexagon", "Star", "Burst",
// "Arrow", "Heart", "Speech Bubble" (untranslated); n above 9 gives the last.
const char* builtin_shape_name(uint32_t n);
ShapePolygons builtin_shape_polygon(uint32_t n);

// Width 1, height `height`: four 9-point quarter arcs of `radius`, clockwise from the
// right end of the top edge.
std::vector<Point2f> rounded_rect_points(float height, float radius);

// A preset's name and its sub-paths flattened; none for an index past the list.
std::optional<std::pair<std::string, ShapePolygons>> preset_polygons(const std::vector<VecPath>& presets, size_t index);

// size × size RGBA bytes: the polygons (unit square, a 1-pixel margin) filled under the
// non-zero rule in `colour`, alpha the coverage; uncovered pixels transparent black.
std::vector<uint8_t> rasterize_shape(const ShapePolygons& polygons, uint32_t size, const std::array<float, 3>& colour);

}  // namespace orvane::ui
