// Spatter: every pixel copied from an offset drawn per document position, optionally
// box-smoothed (with the spread partly restored and an even window recentred).
#include <cmath>

#include "base/parallel.h"
#include "gallery/gallery_engine.h"
#include "gallery/gallery_planes.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"

namespace orvane {
namespace {

constexpr uint32_t kSeedX = 0x59CE8688u, kSeedY = 0x24E939A7u;

std::vector<double> spatter_offsets(const Rect& r, double strength, uint32_t seed) {
    return parallel_collect(size_t(r.width) * size_t(r.height), [&](size_t i) {
        const int64_t x = r.x + int64_t(i % size_t(r.width)), y = r.y + int64_t(i / size_t(r.width));
        return strength * (2.0 * scatter_hash(x, y, seed) - 1.0);
    });
}

void smooth_offsets(std::vector<double>& plane, const Rect& r, uint32_t k, double strength) {
    const double gain = 1.66 - 0.66 / std::pow(double(k), 1.3);
    const double shift = k % 2 == 0 ? -strength / (2.0 * double(k)) : 0.0;
    plane = box_mean_f64(plane, r.width, r.height, int32_t(k));
    for (double& v : plane) v = v * gain + shift;
}

}  // namespace

std::vector<float> apply_spatter(const GalleryBuffer& buffer, uint32_t radius, uint32_t smoothness,
                                 const Rect& target) {
    const Rect& r = buffer.rect;
    const double s = spatter_reach(radius);
    std::vector<double> dx = spatter_offsets(r, s, kSeedX), dy = spatter_offsets(r, s, kSeedY);
    if (smoothness > 1) {
        smooth_offsets(dx, r, smoothness, s);
        smooth_offsets(dy, r, smoothness, s);
    }
    return copy_from_offsets(buffer, target, [&](int32_t x, int32_t y) {
        const size_t i = size_t(y) * size_t(r.width) + size_t(x);
        return SourceOffset{int64_t(std::round(dx[i])), int64_t(std::round(dy[i]))};
    });
}

}  // namespace orvane
