/*
 * Extends a brush path by interpolating dabs from its last point to the new one, and remembers the
 * new point even when the full list takes no more dabs.
 */
#include "selection/refine_brush_path.h"

#include <algorithm>
#include <cmath>

namespace orvane {

void extend_stroke_to(RefineBrushPath& path, float x, float y) {
    const float r = path.size / 2.f;
    if (path.last_point && path.dabs.size() < kMaxRefineStrokePoints) {
        const float px = path.last_point->x, py = path.last_point->y;
        const float d = std::hypot(x - px, y - py);
        const float spacing = std::max(r / 3.f, 1.f);
        // Bounded so that a wild jump cannot grow the list past what the preview reads.
        const double steps = std::isfinite(d) ? std::ceil(double(d) / double(spacing)) : 1.0;
        const size_t room = kMaxRefineStrokePoints - path.dabs.size();
        // With size 12 the spacing is 2, so a move of 5 takes 3 steps. If room is short, fewer
        // dabs span the distance.
        const size_t n = size_t(std::clamp(steps, 1.0, double(room)));
        for (size_t j = 1; j <= n; ++j) {
            const float t = float(j) / float(n);
            path.dabs.push_back({px + (x - px) * t, py + (y - py) * t, r});
        }
    } else if (!path.last_point) {
        path.dabs.push_back({x, y, r});
    }
    path.last_point = Point2f{x, y};
}

}  // namespace orvane
