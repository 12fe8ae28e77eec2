/*
 * Finds a value of given rank in a square window around each pixel. Each row is independent: it
 * builds its own histogram, and the window walk feeds it the samples that enter and leave before
 * asking for the rank at each column. The byte filters do this work, the float filter converts to
 * levels and back around them, and the median only chooses a rank.
 */
#include "gallery/gallery_rank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"
#include "gallery/level_histogram.h"
#include "gallery/square_window_walk.h"

namespace orvane {
namespace {

// One output row: the histogram of the first window, then slid a column at a time.
void rank_filter_row(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t k, int64_t r,
                     int32_t y, uint8_t* out) {
    // Local to the row, so rows can run at the same time. Both callbacks change this one
    // histogram, and each rank is read from it between slides.
    LevelHistogram<1> window;
    walk_square_window_row(
        plane.data(), width, height, k, y, [&](int32_t v) { window.add(v); }, [&](int32_t v) { window.remove(v); },
        [&](int32_t x) { out[x] = uint8_t(window.rank(0, r)); });
}

// The same with two cursors, one per rank, the pick choosing between them per pixel.
void picked_rank_row(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t k, int64_t lo,
                     int64_t hi, const uint8_t* pick_high, int32_t y, uint8_t* out) {
    // Each rank keeps to its own cursor, 0 for lo and 1 for hi, whichever the pick asks for at a
    // pixel.
    LevelHistogram<2> window;
    walk_square_window_row(
        plane.data(), width, height, k, y, [&](int32_t v) { window.add(v); }, [&](int32_t v) { window.remove(v); },
        [&](int32_t x) { out[x] = uint8_t(pick_high[x] ? window.rank(1, hi) : window.rank(0, lo)); });
}

// The range checks come before the cast because converting a float outside the target's range is
// undefined. 254.9 gives 254, as the cast truncates.
uint8_t level_of(float v) {
    if (!(v > 0.f)) return 0;  // negative and NaN
    return v >= 255.f ? 255 : uint8_t(v);
}

}  // namespace

std::vector<uint8_t> rank_filter_u8(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t k,
                                    int32_t r) {
    std::vector<uint8_t> out(plane.size(), 0);
    if (width <= 0 || height <= 0) return out;
    k = std::max(k, 1);
    // The highest rank in the window, in 64 bits because k × k passes the int32 range above k =
    // 46340. For k = 3 it is 8, so a rank of 20 is taken as 8 and a negative one as 0.
    const int64_t top = int64_t(k) * k - 1;
    const int64_t rank = std::clamp<int64_t>(r, 0, top);
    stoppable_for_index(size_t(height), [&](size_t y) {
        rank_filter_row(plane, width, height, k, rank, int32_t(y), out.data() + y * size_t(width));
    });
    return out;
}

// Any non-zero pick selects hi. The mask is read at the same offsets as the plane, so it needs
// width × height entries.
std::vector<uint8_t> picked_rank_filter_u8(std::span<const uint8_t> plane, std::span<const uint8_t> pick_high,
                                           int32_t width, int32_t height, int32_t k, int32_t lo, int32_t hi) {
    std::vector<uint8_t> out(plane.size(), 0);
    if (width <= 0 || height <= 0) return out;
    k = std::max(k, 1);
    const int64_t top = int64_t(k) * k - 1;
    // The two ranks are clamped separately and not sorted, so lo may be the larger one.
    const int64_t low = std::clamp<int64_t>(lo, 0, top), high = std::clamp<int64_t>(hi, 0, top);
    stoppable_for_index(size_t(height), [&](size_t y) {
        picked_rank_row(plane, width, height, k, low, high, pick_high.data() + y * size_t(width), int32_t(y),
                        out.data() + y * size_t(width));
    });
    return out;
}

std::vector<float> rank_filter_f32(std::span<const float> plane, int32_t width, int32_t height, int32_t k,
                                   int32_t r) {
    // Both conversions run in chunks on the pool that stop with a preview.
    constexpr size_t kChunk = size_t(1) << 16;
    // Rounded up, so the last chunk may be short: 100000 entries make two chunks, the second from
    // 65536 to 99999.
    const size_t chunks = (plane.size() + kChunk - 1) / kChunk;
    std::vector<uint8_t> levels(plane.size());
    stoppable_for_index(chunks, [&](size_t c) {
        for (size_t i = c * kChunk, end = std::min(plane.size(), (c + 1) * kChunk); i < end; ++i)
            levels[i] = level_of(plane[i]);
    });
    const std::vector<uint8_t> ranked = rank_filter_u8(levels, width, height, k, r);
    std::vector<float> out(ranked.size());
    stoppable_for_index(chunks, [&](size_t c) {
        for (size_t i = c * kChunk, end = std::min(ranked.size(), (c + 1) * kChunk); i < end; ++i)
            out[i] = float(ranked[i]);
    });
    return out;
}

std::vector<float> median_plane(std::span<const float> plane, int32_t width, int32_t height, int32_t s) {
    // The copy keeps fractions, while larger sides return whole levels: 12.7 stays 12.7 at side 1
    // but counts as 12 at side 2.
    if (s <= 1) return std::vector<float>(plane.begin(), plane.end());
    const int64_t area = int64_t(s) * s;
    // Ranks start at 0. Side 3 has 9 samples and takes rank 4, the middle one; side 2 has 4
    // samples and takes rank 1, the lower of the middle ranks 1 and 2.
    const int32_t rank = int32_t(s % 2 == 1 ? area / 2 : area / 2 - 1);
    return rank_filter_f32(plane, width, height, s, rank);
}

}  // namespace orvane
