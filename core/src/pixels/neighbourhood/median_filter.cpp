/*
 * Computes a square-window median over one plane by counting quantised levels instead of sorting.
 * The plane is first turned into integer levels with its borders repeated, so windows never need
 * bounds checks. Bands of rows then run in parallel, reading the shared levels and writing their
 * own output rows, through one of two counting methods picked by window size. Both use the same
 * rank and give the same median. A band that sees the stop flag returns early and leaves its
 * remaining rows at zero.
 */
#include "pixels/neighbourhood/median_filter.h"

#include <algorithm>
#include <cmath>

#include "base/parallel.h"
#include "pixels/blur/blur_passes.h"

#include <tbb/task_arena.h>

namespace orvane {

namespace {

// Padded position (x + r, y + r) holds source pixel (x, y), so the window centred on that pixel
// starts at padded (x, y).
struct LevelPlane {
    int32_t width = 0;  // padded: source width + 2r
    int32_t height = 0;
    std::vector<uint16_t> levels;
    uint16_t at(int32_t x, int32_t y) const { return levels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Needs width and height of at least 1, since the clamps below use width − 1 and height − 1 as
// upper bounds.
LevelPlane padded_levels(std::span<const float> plane, int32_t width, int32_t height, int32_t r, int32_t top) {
    LevelPlane p;
    p.width = width + 2 * r;
    p.height = height + 2 * r;
    p.levels.resize(size_t(p.width) * size_t(p.height));
    stoppable_for_index(size_t(p.height), [&](size_t py) {
        const int32_t sy = std::clamp(int32_t(py) - r, 0, height - 1);
        const float* src = plane.data() + size_t(sy) * size_t(width);
        uint16_t* dst = p.levels.data() + py * size_t(p.width);
        for (int32_t px = 0; px < p.width; ++px) {
            const float v = src[std::clamp(px - r, 0, width - 1)];
            // NaN is the only value unequal to itself. It becomes 0 here because clamp would pass
            // it on, and converting NaN to an integer is undefined.
            const float c = v != v ? 0.f : std::clamp(v, 0.f, 1.f);
            // With top = 255 a value of 0.5 becomes round(127.5) = 128. Levels never exceed `top`,
            // which keeps them valid as indices into the counts.
            dst[px] = uint16_t(std::min(65535.f, std::round(c * float(top))));
        }
    });
    return p;
}

// The window's median kept up to date while the window moves: `below` counts the window's
// values under the current level `median`, which is the smallest level whose running
// count exceeds the rank.
struct SlidingMedian {
    std::vector<uint32_t> counts;
    uint32_t below = 0;
    int32_t median = 0;
    uint32_t rank = 0;

    // add() and remove() keep `below` right for the current `median` but do not move it; the
    // median is valid only after settle().
    void add(uint16_t v) {
        ++counts[v];
        if (v < median) ++below;
    }
    void remove(uint16_t v) {
        --counts[v];
        if (v < median) --below;
    }
    // With rank 4 and counts of 3 at level 10, 4 at 20 and 2 at 30, the walk up from 0 passes 10
    // with below = 3 and stops at 20, since 3 + 4 > 4. The walk ends within the counts only if the
    // window holds more than `rank` values, so it must follow a complete window update.
    int32_t settle() {
        while (below > rank) {
            --median;
            below -= counts[size_t(median)];
        }
        while (below + counts[size_t(median)] <= rank) {
            below += counts[size_t(median)];
            ++median;
        }
        return median;
    }
};

// A band is a pool thread's share of the rows, so it looks at the stop flag row by row.
void median_band_sliding(const LevelPlane& levels, int32_t width, int32_t r, int32_t top, uint32_t rank, int32_t y0,
                         int32_t y1, float* out, const CancelCheck& stop) {
    // Each step changes 2 · window counts, and settle() starts from the previous median, so
    // neighbouring pixels with similar values need little walking.
    const int32_t window = 2 * r + 1;
    SlidingMedian m;
    m.counts.assign(size_t(top) + 1, 0);
    m.rank = rank;
    for (int32_t y = y0; y < y1; ++y) {
        if (stop()) return;
        // Each row starts from its first window; moving right drops one padded column and
        // takes in the next.
        std::fill(m.counts.begin(), m.counts.end(), 0u);
        m.below = 0;
        m.median = 0;
        for (int32_t ky = 0; ky < window; ++ky)
            for (int32_t kx = 0; kx < window; ++kx) m.add(levels.at(kx, y + ky));
        float* dst = out + size_t(y) * size_t(width);
        dst[0] = float(m.settle()) / float(top);
        for (int32_t x = 1; x < width; ++x) {
            for (int32_t ky = 0; ky < window; ++ky) {
                // Column x − 1 leaves and column x + 2r enters, in padded coordinates; the value
                // removed is one counted earlier, so no count drops below zero.
                m.remove(levels.at(x - 1, y + ky));
                m.add(levels.at(x + window - 1, y + ky));
            }
            dst[x] = float(m.settle()) / float(top);
        }
    }
}

// The first level whose running count exceeds the rank.
int32_t rank_level(const std::vector<uint32_t>& window, int32_t top, uint32_t rank) {
    if (window[0] > rank) return 0;
    // The rank is half of an odd window size, rounded down, so more than `rank` values at the top
    // level leave at most `rank` below it. This and the test above spare the full scan for windows
    // that are mostly black or white.
    if (window[size_t(top)] > rank) return top;
    uint32_t sum = 0;
    for (int32_t g = 0; g <= top; ++g) {
        sum += window[size_t(g)];
        if (sum > rank) return g;
    }
    return top;
}

// Keeps one level count per padded column, covering the window's rows. Moving down updates each
// column by two values; moving right adds one column's counts and subtracts another's, at a cost
// that does not depend on r.
void median_band_by_columns(const LevelPlane& levels, int32_t width, int32_t r, int32_t top, uint32_t rank,
                            int32_t y0, int32_t y1, float* out, const CancelCheck& stop) {
    const size_t count = size_t(top) + 1;
    const int32_t window = 2 * r + 1;
    // Every band builds its own column counts, starting from the window of its first row, so bands
    // do not depend on each other.
    std::vector<uint16_t> columns(size_t(levels.width) * count, 0);
    for (int32_t c = 0; c < levels.width; ++c)
        for (int32_t k = 0; k < window; ++k) ++columns[size_t(c) * count + levels.at(c, y0 + k)];
    std::vector<uint32_t> hist(count);
    for (int32_t y = y0; y < y1; ++y) {
        if (stop()) return;
        // The first row is already counted by the setup above; each later one drops padded row y −
        // 1 and takes in row y + 2r.
        if (y > y0)
            for (int32_t c = 0; c < levels.width; ++c) {
                --columns[size_t(c) * count + levels.at(c, y - 1)];
                ++columns[size_t(c) * count + levels.at(c, y + 2 * r)];
            }
        std::fill(hist.begin(), hist.end(), 0u);
        for (int32_t c = 0; c < window; ++c)
            for (size_t g = 0; g < count; ++g) hist[g] += columns[size_t(c) * count + g];
        float* dst = out + size_t(y) * size_t(width);
        dst[0] = float(rank_level(hist, top, rank)) / float(top);
        for (int32_t x = 1; x < width; ++x) {
            const uint16_t* enter = columns.data() + size_t(x + 2 * r) * count;
            const uint16_t* leave = columns.data() + size_t(x - 1) * count;
            for (size_t g = 0; g < count; ++g) hist[g] = hist[g] + enter[g] - leave[g];
            dst[x] = float(rank_level(hist, top, rank)) / float(top);
        }
    }
}

}  // namespace

// A plane shorter than width × height gives an empty result, and a stop raised before the work
// starts gives zeros. A negative r is treated as 0.
std::vector<float> median_filter_buffer(std::span<const float> plane, int32_t width, int32_t height, int32_t r) {
    std::vector<float> out(plane.size() >= size_t(std::max(width, 0)) * size_t(std::max(height, 0))
                               ? size_t(std::max(width, 0)) * size_t(std::max(height, 0))
                               : 0,
                           0.f);
    if (out.empty() || stop_raised()) return out;
    r = std::max(r, 0);
    // Values on the 8-bit grid map to 255 steps and come back as the same levels; other input is
    // rounded to steps of 1/1023, even with r = 0.
    const bool eight_bit = is_on_8bit_grid(plane.first(out.size()));
    const int32_t top = eight_bit ? 255 : 1023;
    const LevelPlane levels = padded_levels(plane, width, height, r, top);
    // The zero-based place of the middle value: r = 1 gives 9 values and rank 4. The product is
    // taken in 64 bits so that a large r does not overflow it.
    const uint32_t rank = uint32_t((int64_t(2 * r + 1) * (2 * r + 1)) / 2);
    const int32_t threads = std::max(1, tbb::this_task_arena::max_concurrency());
    const int32_t split = eight_bit ? 2 : 1;
    // Rounds the rows per band up, with a minimum of 8: 1000 rows on 8 threads with split 2 give
    // 1015 / 16 = 63.
    const int32_t band_rows =
        std::max<int32_t>(8, int32_t((int64_t(height) + int64_t(threads) * split - 1) / (int64_t(threads) * split)));
    const int32_t window = 2 * r + 1;
    // Small windows: the window's own values move the median from pixel to pixel. Large
    // ones: one level count per padded column, so a step costs the levels, not the window.
    const bool by_columns = int64_t(2) * window > int64_t(3) * (top + 1);
    const CancelCheck stop;
    stoppable_row_chunks(height, band_rows, [&](int32_t y0, int32_t y1) {
        // The column method takes over at r = 192 for 255 steps (2 · 385 > 768) and at r = 768 for
        // 1023 steps (2 · 1537 > 3072).
        if (by_columns)
            median_band_by_columns(levels, width, r, top, rank, y0, y1, out.data(), stop);
        else
            median_band_sliding(levels, width, r, top, rank, y0, y1, out.data(), stop);
    });
    return out;
}

}  // namespace orvane
