#include "paint/tip_coverage_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace orvane {
namespace {

// A grid of more pixels than this is not kept (a 500-pixel tip's box fits), nor more
// floats than the second in all: a miss costs a store and a load of each value beside the
// tip's own work, and the kept grids should stay within the caches a stroke works in.
constexpr int64_t kLargestGridPixels = int64_t(512) * 512;
constexpr size_t kKeptFloats = size_t(2) << 20;
constexpr size_t kKeptGrids = 16;
// Zeros around each row: at least the widest vector of any target the rows run on.
constexpr size_t kLeastPad = 16;

// The lowest set bit of a finite float as a power of two (0.5 for zero, the coarser of the
// two that serve here); 0 for subnormals, which take no grid.
double lowest_bit(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t exponent = (bits >> 23) & 0xFFu, mantissa = bits & 0x7FFFFFu;
    if (exponent == 0) return mantissa == 0 ? 0.5 : 0.0;
    // 2^e for e in −149 … 104, made from its bits: every dab asks.
    const int e = int(exponent) - 150 + std::countr_zero(mantissa | 0x800000u);
    return std::bit_cast<double>(uint64_t(e + 1023) << 52);
}

// Whether (first + k + 0.5) − centre is a float exactly for every k < count, the way the
// row kernels work it out: first + k + 0.5 must be one, and so must the difference, a
// multiple of g (the finer of 0.5 and the centre's lowest bit) below 2^24 g.
bool offsets_are_exact(float centre, int32_t first, int32_t count) {
    const int64_t a = first, b = int64_t(first) + count;
    if (!(std::max(std::abs(a), std::abs(b)) < (int64_t(1) << 23)) || !std::isfinite(centre)) return false;
    const double g = std::min(0.5, lowest_bit(centre));
    const double reach = std::max(std::abs(double(a) + 0.5 - double(centre)), std::abs(double(b) + 0.5 - double(centre)));
    // The margin covers the rounding of `reach` itself.
    return reach < 0x1p24 * g * (1.0 - 0x1p-20);
}

}  // namespace

std::optional<TipGridKey> tip_grid_key(const RoundTip& t, int32_t x0, int32_t y0, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !round_tip_is_finite(t)) return std::nullopt;
    if (!offsets_are_exact(t.x, x0, width) || !offsets_are_exact(t.y, y0, height)) return std::nullopt;
    TipGridKey k;
    k.u0 = float(x0) + 0.5f - t.x;
    k.v0 = float(y0) + 0.5f - t.y;
    k.width = width;
    k.height = height;
    k.R = t.R, k.Rh = t.Rh, k.cos_t = t.cos_t, k.sin_t = t.sin_t, k.rho = t.rho;
    return k;
}

namespace {

bool same_bits(const TipGridKey& a, const TipGridKey& b) {
    // Bit for bit: −0 and +0 turn a tip alike only by chance.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::shared_ptr<const TipCoverageGrid> TipCoverageCache::grid_for(const RoundTip& t, int32_t x0, int32_t y0,
                                                                  int32_t width, int32_t height) {
    if (int64_t(width) * height > kLargestGridPixels) return nullptr;
    const std::optional<TipGridKey> key = tip_grid_key(t, x0, y0, width, height);
    if (!key) return nullptr;
    for (size_t q = grids_.size(); q-- > 0;) {
        if (!same_bits(grids_[q]->key, *key)) continue;
        std::rotate(grids_.begin() + ptrdiff_t(q), grids_.begin() + ptrdiff_t(q) + 1, grids_.end());
        return grids_.back();
    }
    // A full cache makes its new grid in the least recently used one's storage when nothing
    // else holds that one: dabs whose offsets never repeat then allocate nothing.
    std::shared_ptr<TipCoverageGrid> grid;
    if (grids_.size() >= kKeptGrids && grids_.front().use_count() == 1) {
        grid = std::move(grids_.front());
        grids_.erase(grids_.begin());
    } else {
        grid = std::make_shared<TipCoverageGrid>();
    }
    grid->key = *key;
    grid->pad = std::max(kLeastPad, dab_rows_lanes());
    grid->stride = size_t(width) + 2 * grid->pad;
    grid->values.assign(grid->stride * size_t(height), 0.f);
    grid->spans.resize(size_t(height));
    for (int32_t r = 0; r < height; ++r) {
        size_t lo = 0, hi = size_t(width);
        if (!round_tip_row_reach(t, x0, y0 + r, lo, hi)) {
            grid->spans[size_t(r)] = {0, 0};
            continue;
        }
        float* row = grid->values.data() + size_t(r) * grid->stride + grid->pad;
        round_tip_coverage_row(t, x0 + int32_t(lo), y0 + r, hi - lo, row + lo);
        // The span holds the values above zero alone: the reach leaves a margin of untouched
        // pixels on either side, which would cost a small dab's rows a vector more.
        while (lo < hi && !(row[lo] > 0.f)) ++lo;
        while (hi > lo && !(row[hi - 1] > 0.f)) --hi;
        grid->spans[size_t(r)] = {int32_t(lo), int32_t(hi)};
    }
    size_t floats = grid->values.size();
    for (const auto& g : grids_) floats += g->values.size();
    while (!grids_.empty() && (grids_.size() >= kKeptGrids || floats > kKeptFloats)) {
        floats -= grids_.front()->values.size();
        grids_.erase(grids_.begin());
    }
    grids_.push_back(std::move(grid));
    return grids_.back();
}

}  // namespace orvane
