/*
 * Repaints each colour channel with one of two ranks from a square window. straight_colours
 * supplies 8-bit channels, mean_below_median marks from their brightness which pixels take the
 * high rank, and the same marks then serve all three channels. dry_brush_windows turns the
 * settings into window sides and ranks, and write_straight_colours restores alpha.
 */
#include "gallery/artistic/dry_brush.h"

#include <algorithm>
#include <span>

#include "base/parallel.h"
#include "gallery/artistic/artistic_pixels.h"
#include "gallery/gallery_rank.h"
#include "gallery/level_histogram.h"
#include "gallery/square_window_walk.h"

namespace orvane {
namespace {

// Per pixel 1 where the mean of its tone window lies below the window's median (the sum
// against area × median, exactly), as rows on the pool.
std::vector<uint8_t> mean_below_median(std::span<const uint8_t> grey, int32_t w, int32_t h, int32_t n) {
    std::vector<uint8_t> flags(grey.size(), 0);
    // The middle rank counts from 0: a 5 × 5 window has area 25 and middle 12.
    const int64_t area = int64_t(n) * n, middle = (area - 1) / 2;
    stoppable_for_index(size_t(h), [&](size_t yi) {
        // Each row builds its own histogram and sum, so rows share no state on the pool. The add
        // and remove callbacks must change both together, since the last callback compares them.
        LevelHistogram<1> window;
        int64_t sum = 0;
        uint8_t* row = flags.data() + yi * size_t(w);
        walk_square_window_row(
            grey.data(), w, h, n, int32_t(yi),
            [&](int32_t v) {
                window.add(v);
                sum += v;
            },
            [&](int32_t v) {
                window.remove(v);
                sum -= v;
            },
            [&](int32_t x) { row[x] = sum < area * window.rank(0, middle) ? 1 : 0; });
    });
    return flags;
}

}  // namespace

DryBrushWindows dry_brush_windows(uint32_t size, uint32_t detail, int32_t texture) {
    DryBrushWindows d;
    d.tone = int32_t(size) + 5;
    d.paint = std::max(15 - int32_t(detail), 1);
    // The ranks are rounded up and count from 0. With detail 10 the window is 5 × 5 and q is 25:
    // texture 1 gives lo 4 and hi 19, texture 3 gives 0 and 24, the window's minimum and maximum.
    const int64_t q = int64_t(d.paint) * d.paint;
    d.hi = int32_t(((texture + 7) * q + 9) / 10 - 1);
    d.lo = int32_t(std::max<int64_t>(((3 - texture) * q + 9) / 10 - 1, 0));
    return d;
}

GalleryPixels apply_dry_brush(const GalleryBuffer& buffer, uint32_t size, uint32_t detail, int32_t texture) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    if (w <= 0 || h <= 0) return {buffer.pixels.begin(), buffer.pixels.end()};
    const std::vector<Rgb8i> colours = straight_colours(buffer);
    std::vector<uint8_t> plane(colours.size());
    // The mean is rounded up, so a sum of 4 gives 2.
    for (size_t i = 0; i < colours.size(); ++i) plane[i] = uint8_t((colours[i][0] + colours[i][1] + colours[i][2] + 2) / 3);
    const DryBrushWindows d = dry_brush_windows(size, detail, texture);
    const std::vector<uint8_t> high = mean_below_median(plane, w, h, d.tone);
    if (stop_raised()) return {};

    std::vector<Rgb8i> out(colours.size());
    for (size_t c = 0; c < 3; ++c) {
        // plane held the brightness until now and is reused for the channels, so the marks in high
        // have to be finished first.
        for (size_t i = 0; i < colours.size(); ++i) plane[i] = uint8_t(colours[i][c]);
        const std::vector<uint8_t> painted = picked_rank_filter_u8(plane, high, w, h, d.paint, d.lo, d.hi);
        if (stop_raised()) return {};
        for (size_t i = 0; i < colours.size(); ++i) out[i][c] = painted[i];
    }
    return write_straight_colours(buffer, out);
}

}  // namespace orvane
