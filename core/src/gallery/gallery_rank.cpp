#include "gallery/gallery_rank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/parallel.h"

namespace orvane {
namespace {

int32_t clamp_index(int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); }

// One output row: the histogram of the first window, then slid a column at a time; the
// cursor c and the count below it carry from one pixel to the next.
void rank_filter_row(std::span<const uint8_t> plane, int32_t width, int32_t height, int32_t k, int64_t r,
                     int32_t y, uint8_t* out) {
    const int32_t before = k / 2, after = k - 1 - k / 2;
    std::array<int64_t, 256> count{};
    const auto column_at = [&](int64_t cx, auto&& visit) {
        const int32_t x = clamp_index(cx, width);
        for (int64_t j = -int64_t(before); j <= after; ++j)
            visit(plane[size_t(clamp_index(y + j, height)) * size_t(width) + size_t(x)]);
    };
    for (int64_t i = -int64_t(before); i <= after; ++i) column_at(i, [&](uint8_t v) { ++count[v]; });
    int32_t c = 0;
    int64_t below = 0;
    for (int32_t x = 0; x < width; ++x) {
        while (r >= below + count[size_t(c)]) below += count[size_t(c++)];
        while (r < below) below -= count[size_t(--c)];
        out[x] = uint8_t(c);
        column_at(int64_t(x) - before, [&](uint8_t v) {
            --count[v];
            if (v < c) --below;
        });
        column_at(int64_t(x) + after + 1, [&](uint8_t v) {
            ++count[v];
            if (v < c) ++below;
        });
    }
}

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
    const int64_t top = int64_t(k) * k - 1;
    const int64_t rank = std::clamp<int64_t>(r, 0, top);
    stoppable_for_index(size_t(height), [&](size_t y) {
        rank_filter_row(plane, width, height, k, rank, int32_t(y), out.data() + y * size_t(width));
    });
    return out;
}

std::vector<float> rank_filter_f32(std::span<const float> plane, int32_t width, int32_t height, int32_t k,
                                   int32_t r) {
    // Both conversions run in chunks on the pool that stop with a preview.
    constexpr size_t kChunk = size_t(1) << 16;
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
    if (s <= 1) return std::vector<float>(plane.begin(), plane.end());
    const int64_t area = int64_t(s) * s;
    const int32_t rank = int32_t(s % 2 == 1 ? area / 2 : area / 2 - 1);
    return rank_filter_f32(plane, width, height, s, rank);
}

}  // namespace orvane
