#include "gallery/diagonal_rank.h"

#include <algorithm>

#include "base/parallel.h"
#include "gallery/level_histogram.h"

namespace orvane {
namespace {

// Rows per band of the walk: enough steps down each diagonal to repay filling its first
// window, few enough that the rows it reads stay in cache.
constexpr int32_t kBandRows = 48;

struct BandReader {
    std::span<const int32_t> plane;
    int32_t width = 0, height = 0;
    DiagonalBand band;

    int32_t at(int64_t x, int64_t y) const {
        const int64_t cx = std::clamp<int64_t>(x, 0, width - 1), cy = std::clamp<int64_t>(y, 0, height - 1);
        return plane[size_t(cy) * size_t(width) + size_t(cx)];
    }
    // The `columns` samples of line step j of pixel (x, y), each handed to f.
    template <class F>
    void step_samples(int64_t x, int64_t y, int32_t j, F&& f) const {
        const int64_t sx = x + band.x0 + j, sy = y + band.y0 + int64_t(j) * band.dy;
        for (int32_t m = 0; m < band.columns; ++m) f(at(sx + int64_t(m) * band.column_step, sy));
    }
};

}  // namespace

std::vector<int32_t> diagonal_rank_plane(std::span<const int32_t> plane, int32_t width, int32_t height,
                                         const DiagonalBand& band, int64_t r) {
    std::vector<int32_t> out(plane.size(), 0);
    if (width <= 0 || height <= 0 || band.length <= 0 || band.columns <= 0) return out;
    const BandReader read{plane, width, height, band};
    const int64_t rank = std::clamp<int64_t>(r, 0, int64_t(band.length) * band.columns - 1);
    // Each diagonal is walked downwards: along the lines when they fall, against them when
    // they rise. The sample line leaving and the one entering follow from that.
    const int32_t tx = band.dy > 0 ? 1 : -1;
    const int32_t leaving = band.dy > 0 ? 0 : band.length - 1, entering = band.dy > 0 ? band.length - 1 : 0;
    stoppable_row_chunks(height, kBandRows, [&](int32_t y0, int32_t y1) {
        LevelHistogram<1> window;
        const int32_t rows = y1 - y0;
        // The diagonal through (xs, y0) meets row y at xs + tx × (y − y0).
        const int32_t first = tx > 0 ? -(rows - 1) : 0, last = tx > 0 ? width - 1 : width - 1 + rows - 1;
        for (int32_t xs = first; xs <= last; ++xs) {
            int32_t y = y0 + (tx > 0 ? std::max(0, -xs) : std::max(0, xs - (width - 1)));
            int32_t x = xs + tx * (y - y0);
            if (y >= y1) continue;
            window.clear();
            for (int32_t j = 0; j < band.length; ++j) read.step_samples(x, y, j, [&](int32_t v) { window.add(v); });
            for (;;) {
                out[size_t(y) * size_t(width) + size_t(x)] = window.rank(0, rank);
                const int32_t nx = x + tx, ny = y + 1;
                if (ny >= y1 || nx < 0 || nx >= width) break;
                read.step_samples(x, y, leaving, [&](int32_t v) { window.remove(v); });
                read.step_samples(nx, ny, entering, [&](int32_t v) { window.add(v); });
                x = nx, y = ny;
            }
        }
    });
    return out;
}

}  // namespace orvane
