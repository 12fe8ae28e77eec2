/*
 * Builds palettes from colour samples or from an even grid. median_cut_palette starts with one box
 * holding all samples, keeps halving the box that shape_of scores highest, and hands the boxes to
 * box_mean_colors for averaging. The fixed palettes use no samples and come from cube_palette.
 */
#include "image/median_cut_palette.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace orvane {
namespace {

// The float's place in IEEE total order, as a signed integer.
int32_t total_order_key(float v) {
    // Negative floats have their lower 31 bits flipped so that larger magnitudes sort lower: -0
    // becomes -1, just below +0 at 0. The keys also order NaN consistently, which std::stable_sort
    // needs and a plain float comparison would not give.
    const int32_t bits = std::bit_cast<int32_t>(v);
    return bits < 0 ? bits ^ int32_t(0x7fffffff) : bits;
}

struct BoxShape {
    size_t channel = 0;
    float score = 0.f;
};

BoxShape shape_of(const std::vector<ColourSample>& box) {
    if (box.empty()) return {};
    ColourSample lo = box.front(), hi = box.front();
    for (const ColourSample& s : box)
        for (size_t c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], s[c]);
            hi[c] = std::max(hi[c], s[c]);
        }
    const float r = hi[0] - lo[0], g = hi[1] - lo[1], b = hi[2] - lo[2];
    // Ties go to the earlier channel: ranges 0.2, 0.5 and 0.5 pick green.
    const size_t channel = (b > r && b > g) ? 2 : (g > r ? 1 : 0);
    const float range = channel == 2 ? b : (channel == 1 ? g : r);
    // The root damps the count: 100 samples over a range of 0.2 score 2.0 and are split before 4
    // samples over 0.9, which score 1.8.
    return {channel, std::sqrt(float(box.size())) * range};
}

}  // namespace

std::vector<ColourSample> subsample_colors(const std::vector<ColourSample>& samples, size_t step) {
    // A step of 0 would never advance the loop.
    step = std::max<size_t>(step, 1);
    std::vector<ColourSample> out;
    out.reserve(samples.size() / step + 1);
    for (size_t i = 0; i < samples.size(); i += step) out.push_back(samples[i]);
    return out;
}

std::vector<ColourSample> median_cut_palette(const std::vector<ColourSample>& samples, size_t target) {
    std::vector<std::vector<ColourSample>> boxes{samples};
    while (boxes.size() < target) {
        size_t best = 0;
        BoxShape best_shape{};
        for (size_t i = 0; i < boxes.size(); ++i) {
            const BoxShape shape = shape_of(boxes[i]);
            // With >= the last of several equal boxes wins, which affects the split order and so
            // the palette's order.
            if (i == 0 || shape.score >= best_shape.score) {
                best = i;
                best_shape = shape;
            }
        }
        // A best score of 0 leaves only boxes of one repeated colour, or no samples at all, so the
        // palette can be shorter than `target`.
        if (!(best_shape.score > 0.f) || boxes[best].size() < 2) break;
        std::vector<ColourSample> box = std::move(boxes[best]);
        boxes[best] = std::move(boxes.back());
        boxes.pop_back();
        const size_t ch = best_shape.channel;
        std::stable_sort(box.begin(), box.end(), [ch](const ColourSample& a, const ColourSample& b) {
            return total_order_key(a[ch]) < total_order_key(b[ch]);
        });
        // The cut is by position, so equal values can fall on both sides. Five samples split into
        // 2 and 3, and the size check above keeps both halves non-empty.
        const size_t half = box.size() / 2;
        boxes.emplace_back(box.begin(), box.begin() + std::ptrdiff_t(half));
        boxes.emplace_back(box.begin() + std::ptrdiff_t(half), box.end());
    }
    return box_mean_colors(boxes);
}

std::vector<ColourSample> box_mean_colors(const std::vector<std::vector<ColourSample>>& boxes) {
    std::vector<ColourSample> palette;
    for (const auto& box : boxes) {
        if (box.empty()) continue;
        ColourSample sum{0.f, 0.f, 0.f};
        for (const ColourSample& s : box)
            for (size_t c = 0; c < 3; ++c) sum[c] += s[c];
        const float n = float(box.size());
        palette.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
    }
    return palette;
}

namespace {

// Needs at least 2 levels, as one level would divide 0 by 0. Six levels give steps of 0.2.
std::vector<ColourSample> cube_palette(uint32_t levels) {
    std::vector<ColourSample> out;
    const float d = float(levels - 1);
    for (uint32_t i = 0; i < levels; ++i)
        for (uint32_t j = 0; j < levels; ++j)
            for (uint32_t k = 0; k < levels; ++k) out.push_back({float(i) / d, float(j) / d, float(k) / d});
    return out;
}

}  // namespace

std::vector<ColourSample> uniform_palette(uint32_t count) {
    // The floating-point root may land just beside a whole number, so the integer loops settle q
    // as the largest with q³ ≤ count: 100 gives 4, since 64 ≤ 100 < 125. Counts below 8 still
    // yield 8 colours.
    uint32_t q = uint32_t(std::cbrt(double(count)));
    while (uint64_t(q + 1) * (q + 1) * (q + 1) <= count) ++q;
    while (q > 0 && uint64_t(q) * q * q > count) --q;
    return cube_palette(std::max<uint32_t>(q, 2));
}

std::vector<ColourSample> web_palette() { return cube_palette(6); }

}  // namespace orvane
