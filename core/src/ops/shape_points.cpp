/*
 * Computes each outline point from its index or input point alone, so a range can be produced in
 * pieces and joined in order.
 */
#include "ops/shape_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

std::vector<Point2f> star_outline_points(size_t start, size_t end) {
    std::vector<Point2f> out;
    for (size_t i = start; i < end; ++i) {
        // Steps of 36° from -90°: index 0 gives (0.5, 0.03), the top tip.
        const float a = float(i) * 3.1415927f / 5.f - 1.5707964f;
        const float r = i % 2 == 0 ? 0.5f : 0.2f;
        out.push_back(Point2f{0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
    }
    return out;
}

std::vector<PointF64> polygon_corner_points(size_t start, size_t end, size_t n, bool star, float indent) {
    std::vector<PointF64> out;
    for (size_t k = start; k < end; ++k) {
        // Only odd k move inward, so a star alternates all the way round only when n is even.
        const double g = (k % 2 == 1 && star) ? double(indent) : 1.0;
        const double a = double(k) * 2.0 * std::numbers::pi / double(n) - std::numbers::pi / 2.0;
        out.push_back(PointF64{std::cos(a) * g, std::sin(a) * g});
    }
    return out;
}

std::vector<Point2f> fit_points_to_rect(std::span<const PointF64> points, double min_x, double min_y, double max_x,
                                        double max_y, float left, float top, float width, float height) {
    std::vector<Point2f> out;
    out.reserve(points.size());
    for (const PointF64& p : points) {
        // The 1e-9 floor avoids a division by zero: in a box without width, p.x = min_x gives u =
        // 0.
        const float u = float((p.x - min_x) / std::max(max_x - min_x, 1e-9));
        const float v = float((p.y - min_y) / std::max(max_y - min_y, 1e-9));
        out.push_back(Point2f{left + u * width, top + v * height});
    }
    return out;
}

}  // namespace orvane
