#include "gallery/artistic/dry_brush.h"

#include <algorithm>
#include <array>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"

namespace orvane {
namespace {

int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

// The n × n window of (x, y) (n div 2 before, clamped) of a plane, row by row, into `out`.
template <class Read>
void gather_window(int32_t x, int32_t y, int32_t n, int32_t w, int32_t h, Read read, std::vector<int32_t>& out) {
    out.clear();
    for (int32_t j = 0; j < n; ++j) {
        const int32_t yy = clamp_index(int64_t(y) + j - n / 2, h);
        for (int32_t i = 0; i < n; ++i) out.push_back(read(clamp_index(int64_t(x) + i - n / 2, w), yy));
    }
}

int32_t rank_of(std::vector<int32_t>& values, int32_t rank) {
    const auto at = values.begin() + std::clamp<int32_t>(rank, 0, int32_t(values.size()) - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

}  // namespace

DryBrushWindows dry_brush_windows(uint32_t size, uint32_t detail, int32_t texture) {
    DryBrushWindows d;
    d.tone = int32_t(size) + 5;
    d.paint = std::max(15 - int32_t(detail), 1);
    const int64_t q = int64_t(d.paint) * d.paint;
    d.hi = int32_t(((texture + 7) * q + 9) / 10 - 1);
    d.lo = int32_t(std::max<int64_t>(((3 - texture) * q + 9) / 10 - 1, 0));
    return d;
}

std::vector<float> apply_dry_brush(const GalleryBuffer& buffer, uint32_t size, uint32_t detail, int32_t texture) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<int32_t> grey(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) grey[i] = (colours[i][0] + colours[i][1] + colours[i][2] + 2) / 3;
    const DryBrushWindows d = dry_brush_windows(size, detail, texture);
    const int64_t tone_area = int64_t(d.tone) * d.tone;

    std::vector<Rgb8i> out(colours.size());
    stoppable_for_index(size_t(h), [&](size_t yi) {
        const int32_t y = int32_t(yi);
        std::vector<int32_t> tone, paint;
        for (int32_t x = 0; x < w; ++x) {
            gather_window(x, y, d.tone, w, h, [&](int32_t xx, int32_t yy) { return grey[size_t(yy) * size_t(w) + size_t(xx)]; },
                          tone);
            int64_t sum = 0;
            for (int32_t v : tone) sum += v;
            const int32_t median = rank_of(tone, int32_t((tone_area - 1) / 2));
            const int32_t rank = sum < tone_area * median ? d.hi : d.lo;
            for (size_t c = 0; c < 3; ++c) {
                gather_window(x, y, d.paint, w, h,
                              [&](int32_t xx, int32_t yy) { return colours[size_t(yy) * size_t(w) + size_t(xx)][c]; }, paint);
                out[yi * size_t(w) + size_t(x)][c] = rank_of(paint, rank);
            }
        }
    });
    return write_straight_colours(buffer, out);
}

}  // namespace orvane
