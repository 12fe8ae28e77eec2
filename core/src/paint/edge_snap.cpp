/*
 * Scores the pixels in a square window around each point by their brightness step and moves the
 * point to the winner. An empty image or a negative radius passes the points through unchanged.
 * Each point is searched independently, so one result never influences another.
 */
#include "paint/edge_snap.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace orvane {
namespace {

Point2f snap_one(const DenseBuffer& image, Point2f p, int32_t radius) {
    const int32_t w = image.rect.width, h = image.rect.height;
    const int32_t cx = saturate_cast<int32_t>(std::round(double(p.x)));
    const int32_t cy = saturate_cast<int32_t>(std::round(double(p.y)));
    float best = 0.02f;
    Point2f answer = p;
    // Clamping lets border pixels be scored too: a neighbour beyond the image reads as the border
    // pixel itself.
    auto luma = [&](int64_t x, int64_t y) {
        return image.luma_alpha_clamped(w, h, int32_t(std::clamp<int64_t>(x, 0, w - 1)),
                                        int32_t(std::clamp<int64_t>(y, 0, h - 1)));
    };
    for (int64_t dy = -int64_t(radius); dy <= radius; ++dy) {
        for (int64_t dx = -int64_t(radius); dx <= radius; ++dx) {
            const int64_t X = int64_t(cx) + dx, Y = int64_t(cy) + dy;
            if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const float step = std::fabs(luma(X, Y + 1) - luma(X, Y - 1)) + std::fabs(luma(X + 1, Y) - luma(X - 1, Y));
            // Distance weakens the score: 5 pixels away the divisor is 1.6, so a step of 0.4
            // scores 0.25. The strict comparison below keeps the first of equal scores in row
            // order.
            const float g = step / (std::sqrt(float(dx * dx + dy * dy)) * 0.12f + 1.f);
            if (g > best) {
                best = g;
                answer = Point2f{float(X) + 0.5f, float(Y) + 0.5f};
            }
        }
    }
    return answer;
}

}  // namespace

std::vector<Point2f> snap_points_to_edges(const DenseBuffer& image, const std::vector<Point2f>& points,
                                          int32_t radius) {
    std::vector<Point2f> out;
    out.reserve(points.size());
    const bool searchable = radius >= 0 && !image.rect.empty();
    for (const Point2f& p : points) out.push_back(searchable ? snap_one(image, p, radius) : p);
    return out;
}

}  // namespace orvane
