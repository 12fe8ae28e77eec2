/*
 * Tabulates a natural cubic spline in two stages: it solves once for the second derivative at each
 * point, then evaluates every output sample from the two points around it.
 */
#include "pixels/cubic_spline.h"

#include <algorithm>

#include "pixels/tone_lists.h"

namespace orvane {

std::vector<float> cubic_spline_lut(std::span<const float> xs, std::span<const float> ys, size_t n) {
    const size_t count = std::min(xs.size(), ys.size());
    std::vector<float> out(n, 0.f);
    if (count == 0) return out;
    if (count == 1) {
        std::fill(out.begin(), out.end(), ys[0]);
        return out;
    }
    const std::vector<float> h = spline_interval_widths(xs.first(count));
    const std::vector<float> d = spline_slopes(ys.first(count), h);
    // Second derivatives, zero at both ends, by the tridiagonal forward sweep.
    std::vector<float> m(count, 0.f), z(count, 0.f), second(count, 0.f);
    for (size_t i = 1; i + 1 < count; ++i) {
        const float v = 2.f * (h[i - 1] + h[i]) - h[i - 1] * m[i - 1];
        m[i] = h[i] / v;
        z[i] = (6.f * (d[i] - d[i - 1]) - h[i - 1] * z[i - 1]) / v;
    }
    // Back substitution, from the last interior point down. With two points it starts at 0 and is
    // skipped, leaving a straight line; count is at least 2 here, so count − 2 cannot wrap.
    for (size_t i = count - 2; i >= 1; --i) second[i] = z[i] - m[i] * second[i + 1];

    const float divisor = n < 3 ? 1.f : float(n - 1);
    for (size_t k = 0; k < n; ++k) {
        const float t = float(k) / divisor;
        if (t <= xs[0]) {
            out[k] = ys[0];
            continue;
        }
        if (t >= xs[count - 1]) {
            out[k] = ys[count - 1];
            continue;
        }
        // The two tests above leave t strictly between the first and last x, so l ends on the
        // first point with t ≤ xs[l].
        size_t l = 1;
        while (l < count - 1 && t > xs[l]) ++l;
        const size_t j = l - 1;
        const float a = (t - xs[j]) / h[j];
        const float b = (xs[l] - t) / h[j];
        out[k] = ((a * a * a - a) * second[l] + (b * b * b - b) * second[j]) * h[j] * h[j] / 6.f + ys[l] * a +
                 ys[j] * b;
    }
    return out;
}

}  // namespace orvane
