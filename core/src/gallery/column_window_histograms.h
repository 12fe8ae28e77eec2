#pragma once
// The histograms of each pixel's k × k window of 8-bit levels (k div 2 before, k − 1 − k div 2
// after, positions clamped to the plane so edge samples count several times: the windows
// walk_square_window_row slides), made from column histograms. Over a tile of the plane
// the histogram of each column's k samples is kept and moved a row down by one sample out
// and one in; a pixel's window is then the one before it with one column histogram added
// and one taken away, a vector add of whole rows of counters instead of 2k samples counted
// one by one. Tiles run on the pool and stop as stoppable_for_index does (the caller checks
// the flag). The counts are exact integers: the histograms handed over are those of
// counting the samples one by one.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "base/parallel.h"
#include "gallery/histogram_rows_kernel.h"

namespace orvane {

// A window's histogram of 256 levels with the counts of blocks of 16 levels after them,
// one row of 16-bit counters: a range's count takes a few masked word sums of blocks and
// levels instead of every level, and the level of a rank a walk over blocks and one block.
class LevelCounts {
public:
    static constexpr size_t kLevels = 256, kBlock = 16, kRow = kLevels + kLevels / kBlock;
    static constexpr size_t bins() { return kLevels; }
    explicit LevelCounts(const uint16_t* row = nullptr) : row_(row) {}

    // The count of levels first … last.
    int64_t count(size_t first, size_t last) const {
        if (first > last) return 0;
        return below(last + 1) - below(first);
    }
    // The first level from `first` at which the running count exceeds `rank`; `last` when
    // none up to it does.
    size_t bin_of_rank(size_t first, size_t last, int64_t rank) const {
        return rank < 0 ? first : bin_of_target(first, last, rank + below(first));
    }
    // The same for a rank counted from level 0 (at least below(first)): the levels before
    // `first` never pass it, so the walk may start at the block that holds `first` and skip
    // whole blocks.
    size_t bin_of_target(size_t first, size_t last, int64_t target) const {
        size_t block = first / kBlock;
        int64_t running = lanes_below(row_ + kLevels, block);
        for (; block < kLevels / kBlock && running + row_[kLevels + block] <= target; ++block)
            running += row_[kLevels + block];
        if (block * kBlock > last) return last;
        for (size_t b = block * kBlock; b <= last; ++b)
            if ((running += row_[b]) > target) return b;
        return last;
    }
    // The count of levels below `level` (at most kLevels): the blocks before its block, then
    // the levels of its block before it.
    int64_t below(size_t level) const {
        return lanes_below(row_ + kLevels, level / kBlock) + lanes_below(row_ + level / kBlock * kBlock, level % kBlock);
    }
    // One sample of `level` in (delta 1) or out (delta −1) of a row of counters.
    static void count_in(uint16_t* row, size_t level, int delta) {
        row[level] = uint16_t(row[level] + delta);
        row[kLevels + level / kBlock] = uint16_t(row[kLevels + level / kBlock] + delta);
    }

private:
    // The sum of the first `lanes` (0 … 16) of 16 counters, four to a 64-bit word: the words
    // masked and added lane by lane, then the four lanes summed by one multiplication. No
    // lane or partial sum carries, since a window holds at most 255² samples.
    static int64_t lanes_below(const uint16_t* counters, size_t lanes) {
        static_assert(std::endian::native == std::endian::little, "the counters are read four to a word");
        const std::array<uint64_t, 4>& mask = kLaneMasks[lanes];
        uint64_t words[4];
        std::memcpy(words, counters, sizeof words);
        const uint64_t total = (words[0] & mask[0]) + (words[1] & mask[1]) + (words[2] & mask[2]) + (words[3] & mask[3]);
        return int64_t((total * 0x0001000100010001ull) >> 48);
    }
    // Per count of lanes kept (0 … 16), the masks of the four words that keep them.
    static constexpr std::array<std::array<uint64_t, 4>, 17> kLaneMasks = [] {
        std::array<std::array<uint64_t, 4>, 17> masks{};
        for (size_t lanes = 0; lanes <= 16; ++lanes)
            for (size_t j = 0; j < 4; ++j) {
                const size_t in = std::min<size_t>(4, lanes > 4 * j ? lanes - 4 * j : 0);
                masks[lanes][j] = in == 4 ? ~uint64_t(0) : (uint64_t(1) << (16 * in)) - 1;
            }
        return masks;
    }();

    const uint16_t* row_;
};

// The tile the column histograms are kept over: wide enough that starting each row's
// window costs little beside the row, small enough that its columns stay in the cache.
inline constexpr int32_t kColumnHistogramTileWidth = 512, kColumnHistogramTileHeight = 256;

// visit(x, y, histograms) at every pixel with the N histograms (std::array<LevelCounts, N>)
// of its window, one per level a sample holds: T a byte (N 1) or N bytes side by side.
// k is at most 255, so that no count passes 16 bits.
template <size_t N, class T, class Visit>
void column_window_histograms(std::span<const T> plane, int32_t w, int32_t h, int32_t k, Visit visit,
                              int32_t tile_w = kColumnHistogramTileWidth, int32_t tile_h = kColumnHistogramTileHeight) {
    if (w <= 0 || h <= 0 || k <= 0) return;
    constexpr size_t kRow = LevelCounts::kRow, kColumn = N * kRow;
    const auto level = [](const T& v, size_t n) -> size_t {
        if constexpr (std::is_integral_v<T>) return size_t(v);
        else return size_t(v[n]);
    };
    const int32_t before = k / 2, after = k - 1 - k / 2;
    const auto clamp = [](int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1)); };
    const int32_t tiles_x = (w + tile_w - 1) / tile_w, tiles_y = (h + tile_h - 1) / tile_h;
    stoppable_for_index(size_t(tiles_x) * size_t(tiles_y), [&](size_t t) {
        const int32_t tx0 = int32_t(t % size_t(tiles_x)) * tile_w, ty0 = int32_t(t / size_t(tiles_x)) * tile_h;
        const int32_t tx1 = std::min(w, tx0 + tile_w), ty1 = std::min(h, ty0 + tile_h);
        // The columns the tile's windows reach, clamped.
        const int32_t c0 = clamp(int64_t(tx0) - before, w), c1 = clamp(int64_t(tx1) - 1 + after, w);
        std::vector<uint16_t> columns(size_t(c1 - c0 + 1) * kColumn, 0);
        const auto column = [&](int32_t c) { return columns.data() + size_t(c - c0) * kColumn; };
        const auto count_row = [&](int32_t y, int delta) {
            const T* row = plane.data() + size_t(y) * size_t(w);
            for (int32_t c = c0; c <= c1; ++c) {
                uint16_t* col = column(c);
                for (size_t n = 0; n < N; ++n) LevelCounts::count_in(col + n * kRow, level(row[c], n), delta);
            }
        };
        for (int64_t j = int64_t(ty0) - before; j <= int64_t(ty0) + after; ++j) count_row(clamp(j, h), 1);
        std::array<uint16_t, kColumn> window{};
        std::array<LevelCounts, N> hist;
        for (size_t n = 0; n < N; ++n) hist[n] = LevelCounts(window.data() + n * kRow);
        for (int32_t y = ty0; y < ty1; ++y) {
            if (y > ty0) {
                count_row(clamp(int64_t(y) - 1 - before, h), -1);
                count_row(clamp(int64_t(y) + after, h), 1);
            }
            window.fill(0);
            for (int64_t i = int64_t(tx0) - before; i <= int64_t(tx0) + after; ++i)
                add_counts_u16_kernel(window.data(), column(clamp(i, w)), kColumn);
            for (int32_t x = tx0; x < tx1; ++x) {
                visit(x, y, hist);
                if (x + 1 < tx1)
                    add_and_take_counts_u16_kernel(window.data(), column(clamp(int64_t(x) + after + 1, w)),
                                                   column(clamp(int64_t(x) - before, w)), kColumn);
            }
        }
    });
}

}  // namespace orvane
