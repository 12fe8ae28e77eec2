/*
 * Builds a list of weighted pixel offsets from three stroke layers whose strength and length
 * follow from the clamped parameters. append_layer turns each layer into taps, scales them to the
 * layer's total and adds them to the shared list.
 */
#include "gallery/rough_pastels_kernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"

namespace orvane {
namespace {

// Each entry of offsets is a value of dx + dy, which names one diagonal; half_length and centre
// are measured in dx − dy along it. core is the fraction of half_length that keeps full weight.
struct StrokeLayer {
    std::vector<int32_t> offsets;
    double total, half_length, core, centre;
};

void append_layer(const StrokeLayer& layer, std::vector<StrokeTap>& kernel) {
    const double l = layer.half_length, m = layer.centre;
    const int64_t n = saturate_cast<int32_t>(std::trunc(std::fabs(m) + l));
    const double tc = std::clamp(layer.core, 0.0, 1.0) * l;
    std::vector<StrokeTap> taps;
    double sum = 0.0;
    for (const int32_t w : layer.offsets)
        for (int64_t j = -n - 3; j <= n + 3; ++j) {
            // dx and dy are whole only when w and j are both even or both odd: w = 1 with j = 3
            // gives (2, −1), while j = 2 would give halves.
            if ((int64_t(w) + j) % 2 != 0) continue;
            const double distance = std::fabs(double(j) - m);
            if (distance > l) continue;
            const double weight = distance <= tc ? 1.0 : (l - distance) / (l - tc + 1e-9);
            if (!(weight > 0.0)) continue;
            taps.push_back({int32_t((w + j) / 2), int32_t((w - j) / 2), weight});
            sum += weight;
        }
    for (StrokeTap& tap : taps) {
        // The sum covers all the layer's diagonals, so together they add up to total, which may be
        // negative.
        tap.weight = tap.weight * layer.total / sum;
        const auto same = std::find_if(kernel.begin(), kernel.end(),
                                       [&](const StrokeTap& k) { return k.dx == tap.dx && k.dy == tap.dy; });
        if (same != kernel.end())
            same->weight += tap.weight;
        else
            kernel.push_back(tap);
    }
}

}  // namespace

std::vector<StrokeTap> rough_pastels_kernel(float length, float detail) {
    const double c1 = std::clamp(double(length), 0.0, 40.0), c0 = std::clamp(double(detail), 1.0, 20.0);
    const double e = 2.0 * c1 + 18.0, f = c0 - 4.0;
    // At detail 4, d is 1 and f is 0, so the first two layers total 3.8104 and −4.1.
    const double d = std::pow(0.25 * c0, 0.994);
    const StrokeLayer layers[] = {
        {{1, 2}, 3.8104 * d, 0.81 * e * (1.0 + 0.014 * f), 0.2764 - 0.02 * f, 0.0},
        {{-2, -1}, -4.1 * d, 0.8 * e * (1.0 + 0.02 * f), 0.36, 0.0},
        {{0},
         std::max(0.1012 * c0 + 1.0648 - 0.004 * c1, 0.2),
         std::max(1.8528 * c1 + 15.0 - 0.6528 * c0, 3.0),
         0.3264,
         0.1 * c1 + 0.8 * c0 + 3.568},
    };
    std::vector<StrokeTap> kernel;
    for (const StrokeLayer& layer : layers) append_layer(layer, kernel);
    return kernel;
}

}  // namespace orvane
