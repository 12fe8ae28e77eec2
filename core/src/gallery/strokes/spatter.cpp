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

// Rows on the pool, stopping with a preview (rows not begun stay 0).
std::vector<double> spatter_offsets(const Rect& r, double strength, uint32_t seed) {
    std::vector<double> out(size_t(r.width) * size_t(r.height));
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < r.width; ++x)
                out[size_t(y) * size_t(r.width) + size_t(x)] =
                    strength * (2.0 * scatter_hash(r.x + int64_t(x), r.y + int64_t(y), seed) - 1.0);
    });
    return out;
}

void smooth_offsets(std::vector<double>& plane, const Rect& r, uint32_t k, double strength) {
    const double gain = 1.66 - 0.66 / std::pow(double(k), 1.3);
    const double shift = k % 2 == 0 ? -strength / (2.0 * double(k)) : 0.0;
    plane = box_mean_f64(plane, r.width, r.height, int32_t(k));
    stoppable_row_chunks(r.height, 16, [&](int32_t y0, int32_t y1) {
        for (size_t i = size_t(y0) * size_t(r.width); i < size_t(y1) * size_t(r.width); ++i)
            plane[i] = plane[i] * gain + shift;
    });
}

}  // namespace

std::vector<float> apply_spatter(const GalleryBuffer& buffer, uint32_t radius, uint32_t smoothness,
                                 const Rect& target) {
    const Rect& r = buffer.rect;
    const double s = spatter_reach(radius);
    // Each step allocates whole planes first: once stopped, none is begun.
    std::vector<double> dx = spatter_offsets(r, s, kSeedX);
    if (stop_raised()) return {};
    std::vector<double> dy = spatter_offsets(r, s, kSeedY);
    if (smoothness > 1 && !stop_raised()) smooth_offsets(dx, r, smoothness, s);
    if (smoothness > 1 && !stop_raised()) smooth_offsets(dy, r, smoothness, s);
    if (stop_raised()) return {};
    return copy_from_offsets(buffer, target, [&](int32_t x, int32_t y) {
        const size_t i = size_t(y) * size_t(r.width) + size_t(x);
        return SourceOffset{int64_t(std::round(dx[i])), int64_t(std::round(dy[i]))};
    });
}

}  // namespace orvane
