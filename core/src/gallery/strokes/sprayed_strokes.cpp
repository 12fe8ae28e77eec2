// Sprayed Strokes: every pixel copied from an offset summed from the noise along a short
// two-pixel-wide line through it, so neighbours along the line move together.
#include <array>
#include <cmath>

#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {
namespace {

constexpr uint32_t kSeedColumn = 0x0566D8EFu, kSeedRow = 0xD0818C0Eu;

// The spread of a spray radius: piecewise linear, the last segment extended.
double spray_radius_curve(double r) {
    static constexpr std::array<std::array<double, 2>, 11> kCurve = {{{0, 1.52}, {1, 1.52}, {3, 2.24}, {7, 3.79},
                                                                     {10, 4.95}, {15, 6.86}, {18, 9.77}, {20, 13.29},
                                                                     {22, 18.95}, {24, 37.29}, {25, 46.2}}};
    // Finds the first knot at or above r but stops at the last one. r = 5 falls between 3 and 7
    // and gives 2.24 + 2 × 1.55 / 4 = 3.015; r = 26 extends the last slope to 55.11.
    size_t i = 1;
    while (i + 1 < kCurve.size() && kCurve[i][0] < r) ++i;
    const auto& [x0, y0] = kCurve[i - 1];
    const auto& [x1, y1] = kCurve[i];
    return y0 + (r - x0) * (y1 - y0) / (x1 - x0);
}

// (m, o) is the step along the line in x and y; (h, l) shifts each point to its partner in the
// second row or column.
struct StrokeStep {
    int64_t m, o, h, l;
};

StrokeStep stroke_step(uint32_t direction) {
    switch (direction) {
        case 1: return {1, 0, 0, 1};
        case 2: return {1, 1, 1, 0};
        case 3: return {0, 1, 1, 0};
        default: return {1, -1, 1, 0};
    }
}

}  // namespace

std::vector<std::array<int64_t, 2>> sprayed_stroke_points(uint32_t length, uint32_t direction) {
    const int64_t N = int64_t(length) + 3;
    const StrokeStep d = stroke_step(direction);
    std::vector<std::array<int64_t, 2>> points;
    for (int64_t k = 0; k < N; ++k) {
        // Centres the line on the pixel; an even N reaches one step further back, so length 3
        // gives N = 6 and t = −3 … 2.
        const int64_t t = k - N / 2;
        points.push_back({t * d.m, t * d.o});
        points.push_back({t * d.m + d.h, t * d.o + d.l});
    }
    return points;
}

std::vector<float> apply_sprayed_strokes(const GalleryBuffer& buffer, uint32_t length, double radius,
                                         uint32_t direction, const Rect& target) {
    const int64_t N = int64_t(length) + 3;
    // Longer lines scatter less: length 0 has factor 1, length 9 has N = 12 and factor 0.5, which
    // turns radius 10 into 2.475.
    const double spread = std::sqrt(3.0 / double(N)) * spray_radius_curve(radius);
    const std::vector<std::array<int64_t, 2>> points = sprayed_stroke_points(length, direction);
    // The standard deviation of a sum of this many independent uniform values in −1 … 1, each of
    // variance 1/3; dividing by it keeps the offset's scale independent of the number of points.
    const double normaliser = std::sqrt(double(points.size()) / 3.0);
    const Rect& r = buffer.rect;
    return copy_from_offsets(buffer, target, [&](int32_t x, int32_t y) {
        // Noise is keyed to document positions, so a pixel draws the same offset whichever tile's
        // buffer holds it.
        const int64_t X = int64_t(r.x) + x, Y = int64_t(r.y) + y;
        double sx = 0.0, sy = 0.0;
        for (const auto& [dx, dy] : points) {
            sx += 2.0 * scatter_hash(X + dx, Y + dy, kSeedColumn) - 1.0;
            sy += 2.0 * scatter_hash(X + dx, Y + dy, kSeedRow) - 1.0;
        }
        return SourceOffset{int64_t(std::round(sx / normaliser * spread)), int64_t(std::round(spread * (sy / normaliser)))};
    });
}

}  // namespace orvane
