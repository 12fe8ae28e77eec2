#pragma once
// Per-index point generators behind the shape outlines: the built-in Star's ten points,
// the corners of a regular polygon or star, and fitting an outline into a rectangle.
// Each returns one element per index of start … end − 1 (none for an empty range).
#include <cstddef>
#include <span>
#include <vector>

#include "model/vec_path.h"

namespace orvane {

struct PointF64 {
    double x = 0.0;
    double y = 0.0;
};

// The five-pointed Star of the unit square, centre (0.5, 0.53): outer tips at 0.5 on even
// indices, inner corners at 0.2 on odd ones, clockwise on screen from the top tip.
std::vector<Point2f> star_outline_points(size_t start, size_t end);
// Vertex k of n on the unit circle from straight up (0, −1), clockwise on screen; odd
// vertices of a star at the indent ratio (already clamped by the caller).
std::vector<PointF64> polygon_corner_points(size_t start, size_t end, size_t n, bool star, float indent);
// Each point mapped so that the box (min_x … max_x, min_y … max_y) fills the rectangle;
// a degenerate box puts its points on the rectangle's left or top edge.
std::vector<Point2f> fit_points_to_rect(std::span<const PointF64> points, double min_x, double min_y, double max_x,
                                        double max_y, float left, float top, float width, float height);

}  // namespace orvane
