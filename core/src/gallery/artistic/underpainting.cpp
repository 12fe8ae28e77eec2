#include "gallery/artistic/underpainting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "base/recycled_memory.h"
#include "gallery/artistic/underpainting_lift_kernel.h"
#include "gallery/column_window_histograms.h"
#include "gallery/gallery_channel_planes.h"
#include "gallery/gallery_planes.h"
#include "gallery/gallery_texture.h"
#include "gallery/square_window_walk.h"

namespace orvane {
namespace {

// A window's histogram with the counts and level-weighted sums of blocks of 16 bins beside
// it, so that a range's count, its weighted sum and the bin of a rank within it take a few
// blocks and two partial ones instead of every bin. All sums are exact integers; a window
// whose weighted sums are never asked for keeps none.
template <bool Weighted, size_t Bins>
class BlockHistogram {
public:
    static constexpr size_t kBlock = 16;
    static constexpr size_t bins() { return Bins; }
    void add(size_t v, int32_t delta) {
        fine_[v] += uint32_t(delta);
        blocks_[v / kBlock] += delta;
        if constexpr (Weighted) weights_[v / kBlock] += int64_t(delta) * int64_t(v);
    }
    // The count and the level-weighted sum of bins first … last.
    int64_t count(size_t first, size_t last) const { return range(first, last, false); }
    int64_t weighted(size_t first, size_t last) const
        requires Weighted
    {
        return range(first, last, true);
    }
    // Both in one walk over the bins.
    std::pair<int64_t, int64_t> count_and_weighted(size_t first, size_t last) const
        requires Weighted
    {
        int64_t count = 0, weighted = 0;
        size_t b = first;
        for (; b <= last && b % kBlock != 0; ++b) count += fine_[b], weighted += int64_t(b) * fine_[b];
        for (; b + kBlock - 1 <= last; b += kBlock) count += blocks_[b / kBlock], weighted += weights_[b / kBlock];
        for (; b <= last; ++b) count += fine_[b], weighted += int64_t(b) * fine_[b];
        return {count, weighted};
    }
    // The first bin from `first` at which the running count exceeds `rank`; `last` when none
    // up to it does.
    size_t bin_of_rank(size_t first, size_t last, int64_t rank) const {
        int64_t running = 0;
        size_t b = first;
        for (; b <= last && b % kBlock != 0; ++b)
            if ((running += fine_[b]) > rank) return b;
        for (; b + kBlock - 1 <= last && running + blocks_[b / kBlock] <= rank; b += kBlock) running += blocks_[b / kBlock];
        for (; b <= last; ++b)
            if ((running += fine_[b]) > rank) return b;
        return last;
    }

private:
    int64_t range(size_t first, size_t last, bool weigh) const {
        int64_t sum = 0;
        const auto bin = [&](size_t b) { return weigh ? int64_t(b) * fine_[b] : int64_t(fine_[b]); };
        size_t b = first;
        for (; b <= last && b % kBlock != 0; ++b) sum += bin(b);
        for (; b + kBlock - 1 <= last; b += kBlock) sum += weigh ? weights_[b / kBlock] : blocks_[b / kBlock];
        for (; b <= last; ++b) sum += bin(b);
        return sum;
    }
    static constexpr size_t kBlocks = (Bins + kBlock - 1) / kBlock;
    std::array<uint32_t, Bins> fine_{};
    std::array<int64_t, kBlocks> blocks_{}, weights_{};
};

// For every row on the pool: the histograms of the s × s window (s div 2 before, clamped)
// of each of a pixel's N values slid along the row, handed to visit(x, y, histograms) at
// each pixel; under a raised stop flag rows not yet begun are skipped (the caller checks
// the flag). Several channels walked together interleave their histograms' updates.
template <class Histogram, size_t N, class T, class Visit>
void sliding_window_histograms(std::span<const T> plane, int32_t w, int32_t h, int32_t s, Visit visit) {
    // A sample is one value, or N values side by side.
    const auto value = [](const T& v, size_t n) {
        if constexpr (std::is_integral_v<T>) return size_t(v);
        else return size_t(v[n]);
    };
    stoppable_for_index(size_t(h), [&](size_t yi) {
        std::array<Histogram, N> hist{};
        walk_square_window_row(
            plane.data(), w, h, s, int32_t(yi),
            [&](const T& v) {
                for (size_t n = 0; n < N; ++n) hist[n].add(value(v, n), 1);
            },
            [&](const T& v) {
                for (size_t n = 0; n < N; ++n) hist[n].add(value(v, n), -1);
            },
            [&](int32_t x) { visit(x, int32_t(yi), hist); });
    });
}

// The bins around `centre` (±reach) and their count, or all bins counted as s² when
// those hold fewer than 0.3 × s² values.
struct UsedBins {
    size_t first = 0, last = 0;
    int64_t count = 0;
};
template <class Histogram>
UsedBins used_bins(const Histogram& hist, int64_t centre, int64_t reach, int64_t area) {
    UsedBins u{size_t(std::max<int64_t>(0, centre - reach)), size_t(std::min<int64_t>(int64_t(hist.bins()) - 1, centre + reach)), 0};
    u.count = hist.count(u.first, u.last);
    if (double(u.count) < 0.3 * double(area)) u = {0, hist.bins() - 1, area};
    return u;
}

}  // namespace

std::vector<uint8_t> brightness_skew_flags(std::span<const uint16_t> sums, int32_t width, int32_t height, int32_t s) {
    std::vector<uint8_t> flags(sums.size(), 0);
    const int64_t area = int64_t(s) * s;
    using Histogram = BlockHistogram<true, 766>;
    sliding_window_histograms<Histogram, 1>(sums, width, height, s, [&](int32_t x, int32_t y, const std::array<Histogram, 1>& hist) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        // used_bins with the range's weighted sum taken in the same walk as its count.
        UsedBins u{size_t(std::max<int64_t>(0, int64_t(sums[i]) - 120)), std::min<size_t>(Histogram::bins() - 1, size_t(sums[i]) + 120), 0};
        int64_t weighted = 0;
        std::tie(u.count, weighted) = hist[0].count_and_weighted(u.first, u.last);
        if (double(u.count) < 0.3 * double(area)) {
            u = {0, Histogram::bins() - 1, area};
            weighted = hist[0].weighted(u.first, u.last);
        }
        const int64_t median = int64_t(hist[0].bin_of_rank(u.first, u.last, (u.count - 1) / 2));
        flags[i] = median * u.count > weighted ? 1 : 0;
    });
    return flags;
}

namespace {

// The percentiles of N channels (one channel's bytes, or N channels' side by side per
// pixel), handed to store(n, i, level). The windows' histograms come from column histograms
// (column_window_histograms.h) where their counts fit its counters, else slid along each row.
template <size_t N, class T, class Store>
void picked_percentiles(std::span<const T> channels, std::span<const uint8_t> flags, int32_t width, int32_t height,
                        int32_t s, Store store) {
    const int64_t area = int64_t(s) * s;
    const auto pick = [&](int32_t x, int32_t y, const auto& hist) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        for (size_t n = 0; n < N; ++n) {
            int64_t own = 0;
            if constexpr (N == 1) own = channels[i];
            else own = channels[i][n];
            const auto rank_of = [&](int64_t count) {
                return flags[i] ? std::max<int64_t>(count * 4 / 5, 1) - 1 : std::max<int64_t>(count / 5, 1) - 1;
            };
            if constexpr (std::is_same_v<std::decay_t<decltype(hist[n])>, LevelCounts>) {
                // used_bins and bin_of_rank with the count below the range taken once.
                UsedBins u{size_t(std::max<int64_t>(0, own - 40)), size_t(std::min<int64_t>(255, own + 40)), 0};
                int64_t base = hist[n].below(u.first);
                u.count = hist[n].below(u.last + 1) - base;
                if (double(u.count) < 0.3 * double(area)) u = {0, 255, area}, base = 0;
                store(n, i, hist[n].bin_of_target(u.first, u.last, base + rank_of(u.count)));
            } else {
                const UsedBins u = used_bins(hist[n], own, 40, area);
                store(n, i, hist[n].bin_of_rank(u.first, u.last, rank_of(u.count)));
            }
        }
    };
    if (s <= 255)
        column_window_histograms<N>(channels, width, height, s, pick);
    else
        sliding_window_histograms<BlockHistogram<false, 256>, N>(channels, width, height, s, pick);
}

using Bytes = std::vector<uint8_t, UnsetRecyclingAllocator<uint8_t>>;
using Floats = std::vector<float, UnsetRecyclingAllocator<float>>;

// The rows the last pass smooths, lifts and writes a band at a time: the band's box means
// and relief stay in the cache, and no full-size float plane is made beside the output.
constexpr int32_t kBandRows = 64;

}  // namespace

std::vector<float> picked_channel_percentiles(std::span<const uint8_t> channel, std::span<const uint8_t> flags,
                                              int32_t width, int32_t height, int32_t s) {
    std::vector<float> out(channel.size(), 0.f);
    picked_percentiles<1>(channel, flags, width, height, s, [&](size_t, size_t i, size_t level) { out[i] = float(level); });
    return out;
}

std::vector<float> apply_underpainting(const GalleryBuffer& buffer, float brush, float coverage,
                                       const GalleryTextureState& texture) {
    const int32_t w = buffer.rect.width, h = buffer.rect.height;
    std::vector<float> out(buffer.pixels.begin(), buffer.pixels.end());
    if (w <= 0 || h <= 0) return out;
    const int32_t s1 = std::max(int32_t(std::trunc(brush + 9.f)), 1);
    const int32_t s2 = std::max(1, int32_t(std::round(1.6f * brush + 13.f)));
    const uint32_t radius = uint32_t(std::max(0.f, std::round(0.475f * coverage))) + 4;
    const size_t n = buffer.pixel_count();
    const ColourTriples colours = colour_triples_u8(buffer.pixels);
    std::vector<uint16_t, UnsetRecyclingAllocator<uint16_t>> sums(n);
    stoppable_for_each_index(n, [&](size_t i) { sums[i] = uint16_t(colours[i][0] + colours[i][1] + colours[i][2]); });
    if (stop_raised()) return {};
    const std::vector<uint8_t> flags = brightness_skew_flags(sums, w, h, s1);
    if (stop_raised()) return {};
    // The percentiles are whole levels: kept as bytes, a plane per channel.
    std::array<Bytes, 3> picked{Bytes(n), Bytes(n), Bytes(n)};
    picked_percentiles<3>(std::span<const std::array<uint8_t, 3>>(colours), flags, w, h, s2,
                          [&](size_t c, size_t i, size_t level) { picked[c][i] = uint8_t(level); });
    if (stop_raised()) return {};
    // The texture's relief is the same for the three channels: one row of it per image row.
    const TextureReliefPeriod period(texture);
    stoppable_row_chunks(h, kBandRows, [&](int32_t y0, int32_t y1) {
        const size_t band = size_t(y1 - y0) * size_t(w);
        Floats relief(band);
        std::array<Floats, 3> soft{Floats(band), Floats(band), Floats(band)};
        std::vector<int32_t> relief_row(static_cast<size_t>(w));
        for (int32_t y = y0; y < y1; ++y) {
            period.row(buffer.rect.x, buffer.rect.y + y, w, relief_row.data());
            std::copy(relief_row.begin(), relief_row.end(), relief.begin() + ptrdiff_t(y - y0) * w);
        }
        for (size_t c = 0; c < 3; ++c) box_mean_band_u8(picked[c], w, h, radius, y0, y1, soft[c].data());
        for (int32_t y = y0; y < y1; ++y) {
            const size_t row = size_t(y) * size_t(w), in_band = size_t(y - y0) * size_t(w);
            const uint8_t* const picked_row[3] = {picked[0].data() + row, picked[1].data() + row, picked[2].data() + row};
            const float* const soft_row[3] = {soft[0].data() + in_band, soft[1].data() + in_band, soft[2].data() + in_band};
            lift_underpainting_row_kernel(picked_row, soft_row, relief.data() + in_band, out.data() + 4 * row, size_t(w));
        }
    });
    if (stop_raised()) return {};
    return out;
}

}  // namespace orvane
