/*
 * Samples a brush tip bilinearly at a point measured from its centre in units of its longer side,
 * fading to 0 across the border.
 */
#include "model/sampled_brush.h"

#include <algorithm>
#include <cmath>

namespace orvane {

float sample_brush_tip(const SampledBrush& brush, float u, float v) {
    const float w = float(brush.width), h = float(brush.height);
    const float m = std::max(w, h);
    // For a 4 by 2 tip, u = -0.5 gives px = -0.5, the left edge, and v = 0.25 gives py = 1.5, the
    // bottom edge.
    const float px = w / 2.f + u * m - 0.5f;
    const float py = h / 2.f + v * m - 0.5f;
    // Written so that NaN falls outside as well.
    if (!(px >= -0.5f && px <= w - 0.5f) || !(py >= -0.5f && py <= h - 0.5f)) return 0.f;
    const float fx = std::floor(px), fy = std::floor(py);
    const int64_t x0 = int64_t(fx), y0 = int64_t(fy);
    const float tx = px - fx, ty = py - fy;
    auto at = [&](int64_t x, int64_t y) -> float {
        if (x < 0 || y < 0 || x >= int64_t(brush.width) || y >= int64_t(brush.height)) return 0.f;
        const size_t i = size_t(y) * brush.width + size_t(x);
        return i < brush.tip.size() ? brush.tip[i] : 0.f;
    };
    // At px = -0.5, x0 is -1 and tx 0.5, so the first column counts half.
    const float top = at(x0, y0) * (1.f - tx) + at(x0 + 1, y0) * tx;
    const float bottom = at(x0, y0 + 1) * (1.f - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1.f - ty) + bottom * ty;
}

}  // namespace orvane
