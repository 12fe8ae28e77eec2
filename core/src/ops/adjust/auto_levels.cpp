/*
 * Reads 256-bin level counts and derives clip ranges, a lookup table and a pivot from them.
 * auto_tone_points runs histogram_clip_level once from each end, while auto_contrast_points makes
 * its own two walks and interpolates inside the bin. Empty counts are caught before they can cause
 * a division by zero.
 */
#include "ops/adjust/auto_levels.h"

#include <cmath>
#include <numeric>

#include "pixels/tone_lists.h"

namespace orvane {
namespace {

uint64_t total_of(const LevelCounts& counts) { return std::accumulate(counts.begin(), counts.end(), uint64_t(0)); }

constexpr std::array<size_t, 256> order(bool upward) {
    std::array<size_t, 256> o{};
    for (size_t i = 0; i < 256; ++i) o[i] = upward ? i : 255 - i;
    return o;
}

constexpr std::array<size_t, 256> kUpward = order(true);
constexpr std::array<size_t, 256> kDownward = order(false);

}  // namespace

// bins must not be empty, or size() - 1 would wrap round.
size_t histogram_clip_level(const LevelCounts& counts, double target, std::span<const size_t> bins) {
    const size_t last = bins.size() - 1;
    double before = 0;
    size_t pos = 0;
    for (; pos < last; ++pos) {
        const double h = double(counts[bins[pos]]);
        if (target >= before + h) {
            before += h;
            continue;
        }
        break;
    }
    if (pos == last) return bins[last];
    // With 4 pixels before the bin, a target of 8 and 9 in the bin, 2 · 4 + 1 = 9 is enough and
    // the walk moves on; with 10 in the bin it stays.
    if (2.0 * (target - before) + 1.0 >= double(counts[bins[pos]])) ++pos;
    while (pos < last && counts[bins[pos]] == 0) ++pos;
    return bins[pos];
}

LevelRange auto_tone_points(const LevelCounts& counts) {
    const uint64_t total = total_of(counts);
    if (total == 0) return {};
    const double threshold = 0.001 * double(total);
    const size_t low = histogram_clip_level(counts, threshold, kUpward);
    const size_t high = histogram_clip_level(counts, threshold, kDownward);
    if (high <= low) return {};
    return {float(low) / 255.f, float(high) / 255.f};
}

LevelRange auto_contrast_points(const LevelCounts& counts) {
    const uint64_t total = total_of(counts);
    if (total == 0) return {};
    const double d = 0.001 * double(total);
    double g = 0;
    double running = 0;
    for (size_t j = 0; j < 256; ++j) {
        const double h = double(counts[j]);
        if (running + h > d) {
            // h is above 0 here because running has not passed d. With j = 12, running = 20, h =
            // 40 and d = 30 the position is 12.25, rounded to 12.
            g = std::round(double(j) + (d - running) / h);
            break;
        }
        running += h;
    }
    double m = 255;
    running = 0;
    for (size_t k = 0; k < 256; ++k) {
        const double h = double(counts[255 - k]);
        if (running + h > d) {
            m = 255.0 - std::round(double(k) + (d - running) / h);
            break;
        }
        running += h;
    }
    if (g >= m) return {};
    return {float(g / 255.0), float(m / 255.0)};
}

LevelCounts combined_rgb_counts(const Histogram& histogram) {
    LevelCounts sum{};
    for (size_t i = 0; i < 256; ++i) sum[i] = histogram.red[i] + histogram.green[i] + histogram.blue[i];
    return sum;
}

std::array<float, 256> equalize_table(const Histogram& histogram) {
    const std::vector<double> h = equalize_histogram_sum(histogram.red, histogram.green, histogram.blue);
    std::array<float, 256> table{};
    for (size_t i = 0; i < 256; ++i) table[i] = float(i) / 255.f;
    std::array<double, 256> mid{};
    double running = 0;
    for (size_t i = 0; i < 256; ++i) {
        mid[i] = running + h[i] / 2.0;
        running += h[i];
    }
    size_t lo = 256, hi = 0;
    for (size_t i = 0; i < 256; ++i) {
        if (h[i] == 0.0) continue;
        if (lo == 256) lo = i;
        hi = i;
    }
    if (lo == 256 || mid[hi] <= mid[lo]) return table;
    for (size_t i = 0; i < 256; ++i) {
        // Levels below the first or above the last occupied one fall outside 0 to 1 and are
        // clamped. Counts of 4, 4 and 8 have mid sums 2, 6 and 12, so the middle level becomes (6
        // - 2) / 10 = 0.4.
        const double v = (mid[i] - mid[lo]) / (mid[hi] - mid[lo]);
        table[i] = float(v < 0 ? 0 : (v > 1 ? 1 : v));
    }
    return table;
}

float legacy_contrast_pivot(const Histogram& histogram) {
    // Red's total divides all three channels, so the histograms must count the same pixels; 1 in
    // place of 0 makes the pivot 0 for no pixel.
    uint64_t n = total_of(histogram.red);
    if (n == 0) n = 1;
    const auto mean = [&](const LevelCounts& counts) {
        double s = 0;
        for (size_t i = 0; i < 256; ++i) s += double(i) * double(counts[i]);
        return s / double(n) / 255.0;
    };
    return float(0.299 * mean(histogram.red) + 0.587 * mean(histogram.green) + 0.114 * mean(histogram.blue));
}

}  // namespace orvane
