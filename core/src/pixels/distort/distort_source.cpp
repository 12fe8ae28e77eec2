/*
 * Runs a distortion over one rectangle of a layer. The pixels are read into a dense buffer, copied
 * into a DistortSource on the 0 … 255 scale, and each output row is then computed by a kernel that
 * samples that copy. Because kernels read the copy, the buffer itself can be cleared and reused
 * for the output.
 */
#include "pixels/distort/distort_source.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"

namespace orvane {

namespace {

// Nearest whole number with halves toward zero.
inline double round_half_down(double z) {
    // 2.5 gives ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3; negatives are mirrored, so −2.5 gives
    // −2.
    return z < 0 ? -std::ceil(-z - 0.5) : std::ceil(z - 0.5);
}

}  // namespace

void DistortSource::sample(double sx, double sy, float* out) const { sample_at_index(sx - 0.5, sy - 0.5, out); }

void DistortSource::sample_at_index(double ix, double iy, float* out) const {
    // An empty source leaves `out` unwritten; the clamps below would otherwise get an upper bound
    // of −1.
    if (width <= 0 || height <= 0) return;
    const double fx = std::clamp(ix, 0.0, double(width - 1));
    const double fy = std::clamp(iy, 0.0, double(height - 1));
    const int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
    const int32_t x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double tx = fx - x0, ty = fy - y0;
    const double* r0 = values.data() + size_t(y0) * size_t(width) * 4;
    const double* r1 = values.data() + size_t(y1) * size_t(width) * 4;
    for (size_t c = 0; c < 4; ++c) {
        const double a = r0[size_t(x0) * 4 + c], b = r0[size_t(x1) * 4 + c];
        const double d0 = r1[size_t(x0) * 4 + c], d1 = r1[size_t(x1) * 4 + c];
        double top, bottom, v;
        if (quantised) {
            // Rounding the step, not the sum, keeps every stage whole and leans halves toward the
            // first value: 10 to 13 at 0.5 gives 11, but 13 to 10 gives 12.
            top = a + round_half_down((b - a) * tx);
            bottom = d0 + round_half_down((d1 - d0) * tx);
            v = top + round_half_down((bottom - top) * ty);
        } else {
            top = a + (b - a) * tx;
            bottom = d0 + (d1 - d0) * tx;
            v = top + (bottom - top) * ty;
        }
        out[c] = float(v / 255.0);
    }
}

DistortSource make_distort_source(const std::vector<float>& premultiplied, int32_t width, int32_t height) {
    DistortSource s;
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    s.quantised = is_on_8bit_grid(premultiplied);
    s.values.resize(premultiplied.size());
    stoppable_row_chunks(s.height, 16, [&](int32_t y0, int32_t y1) {
        const size_t first = size_t(y0) * size_t(s.width) * 4, end = size_t(y1) * size_t(s.width) * 4;
        for (size_t i = first; i < end && i < premultiplied.size(); ++i) {
            const double v = double(premultiplied[i]) * 255.0;
            // A level stored as a float k / 255 need not multiply back to exactly k, and the
            // quantised interpolation relies on whole values.
            s.values[i] = s.quantised ? std::round(v) : v;
        }
    });
    return s;
}

Result<TileMap> distort_tiles_by_rows(const TileMap& tiles, const Rect& rect, const DistortRowKernel& kernel) {
    if (rect.empty()) return tiles;
    Result<std::vector<float>> buffer = read_tiles_to_buffer(tiles, rect);
    if (!buffer.ok()) return buffer.error();
    const DistortSource source = make_distort_source(buffer.value(), rect.width, rect.height);
    if (stop_raised()) return CoreError::stopped();
    std::vector<float>& out = buffer.value();
    std::fill(out.begin(), out.end(), 0.f);
    const size_t stride = size_t(rect.width) * 4;
    // Each call gets its own slice of `stride` floats, so rows can run in parallel as long as a
    // kernel stays within its row.
    if (!stoppable_for_index(size_t(rect.height), [&](size_t y) { kernel(source, int32_t(y), out.data() + y * stride); }))
        return CoreError::stopped();
    return tiles.replace_rect_from(TileMap::from_dense_rect(rect, out), rect);
}

}  // namespace orvane
