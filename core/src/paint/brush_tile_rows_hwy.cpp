// The vector form of brush_tile_rows.h, compiled once per instruction set and chosen at run
// time. The tip values, the grown lanes and their alpha stay in registers between the
// coverage step and the blend; the alpha and the grown lanes are moved into the lanes the
// blend keeps its pixels in. A row's last pixels short of a vector go through padded copies.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "paint/brush_tile_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "paint/brush_tile_rows.h"
#include "paint/dab_rows_inl.h"
#include "pixels/blend/blend_rows_vector_inl.h"
#include "pixels/tile_map.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {

struct BrushColour {
    VF r, g, b, a;
};

// One vector of pixels: the coverage at m raised by tip values cv, the pixels that grew
// blended from their start values `from` into `out`.
HWY_INLINE void brush_vector(VF cv, float* m, const float* sel, float* out, const float* from, float flow,
                             float opacity, const CoverageOrder& order, const BrushColour& c) {
    const DF d;
    VF alpha;
    const MF grows = grow_coverage_vector(cv, m, sel, flow, opacity, alpha);
    if (hn::AllFalse(d, grows)) return;
    const MF taken = hn::MaskFromVec(order.arrange(hn::VecFromMask(d, grows)));
    // The paint's alpha is the blend's coverage at a factor of 1, which changes no bit.
    over_vector<BlendMode::Normal>(out, from, false, true, taken, order.arrange(alpha), c.r, c.g, c.b, c.a);
}

// Tile rows lie 4 KB apart (a page each), so the rows of a small dab miss the cache one after
// another; their lines are asked for a few rows ahead instead, about this many per row.
constexpr size_t kLinesAhead = 32;
constexpr size_t kPixelsPerLine = 64 / (4 * sizeof(float));
constexpr size_t kWidestFetched = 64;

void fetch_row(const BrushTilePass& p, size_t r) {
    const BrushRowSpan& span = p.rows[r];
    if (span.lo >= span.hi) return;
    const size_t row = size_t((p.j0 + int32_t(r)) & (kTileSize - 1)) * kTileSize;
    const float* out = p.out + row * 4;
    for (size_t q = span.lo; q < span.hi; q += kPixelsPerLine) {
        hwy::Prefetch(span.start + 4 * q);
        hwy::Prefetch(out + 4 * q);
    }
    hwy::Prefetch(p.coverage + row + span.lo);
}

void BrushTileRows(const BrushTilePass& p) {
    const DF d;
    const size_t n = hn::Lanes(d);
    const CoverageOrder order;
    const BrushColour colour{k(p.colour[0]), k(p.colour[1]), k(p.colour[2]), k(1.f)};
    // Rows ahead to fetch: enough to keep about kLinesAhead lines in flight.
    const size_t widest = p.row_count ? size_t(p.rows[p.row_count / 2].hi - p.rows[p.row_count / 2].lo) : 0;
    const size_t ahead = std::max<size_t>(1, kLinesAhead / std::max<size_t>(1, widest / kPixelsPerLine));
    // Wide rows are streams the hardware fetches ahead by itself.
    const bool fetch = widest <= kWidestFetched;
    for (size_t r = 0; fetch && r < std::min(ahead, p.row_count); ++r) fetch_row(p, r);
    for (size_t r = 0; r < p.row_count; ++r) {
        if (fetch && r + ahead < p.row_count) fetch_row(p, r + ahead);
        const BrushRowSpan& span = p.rows[r];
        if (span.lo >= span.hi) continue;
        const int32_t j = p.j0 + int32_t(r);
        const size_t row = size_t(j & (kTileSize - 1)) * kTileSize;
        float* m = p.coverage + row;
        const float* sel = p.selection ? p.selection + row : nullptr;
        float* out = p.out + row * 4;
        const TipRow tip(p.tip, p.x0, j);
        size_t q = span.lo;
        if (span.kept) {
            for (; q + n <= span.hi; q += n)
                brush_vector(hn::LoadU(d, span.kept + (q - span.lo)), m + q, sel ? sel + q : nullptr, out + 4 * q,
                             span.start + 4 * q, p.flow, p.opacity, order, colour);
        } else {
            for (; q + n <= span.hi; q += n)
                brush_vector(tip.at(q), m + q, sel ? sel + q : nullptr, out + 4 * q, span.start + 4 * q, p.flow,
                             p.opacity, order, colour);
        }
        if (q == span.hi) continue;
        // The last pixels: the lanes past the row have tip value zero and grow nothing.
        const size_t left = span.hi - q;
        HWY_ALIGN float tm[kMaxLanes] = {}, ts[kMaxLanes] = {}, tc[kMaxLanes] = {};
        HWY_ALIGN float tout[4 * kMaxLanes] = {}, tfrom[4 * kMaxLanes] = {};
        std::copy(m + q, m + q + left, tm);
        if (sel) std::copy(sel + q, sel + q + left, ts);
        std::copy(out + 4 * q, out + 4 * (q + left), tout);
        std::copy(span.start + 4 * q, span.start + 4 * (q + left), tfrom);
        VF cv;
        if (span.kept) {
            std::copy(span.kept + (q - span.lo), span.kept + (span.hi - span.lo), tc);
            cv = hn::Load(d, tc);
        } else {
            cv = hn::IfThenElseZero(hn::FirstN(d, left), tip.at(q));
        }
        brush_vector(cv, tm, sel ? ts : nullptr, tout, tfrom, p.flow, p.opacity, order, colour);
        std::copy(tm, tm + left, m + q);
        std::copy(tout, tout + 4 * left, out + 4 * q);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(BrushTileRows);

void brush_tile_rows(const BrushTilePass& pass) { HWY_DYNAMIC_DISPATCH(BrushTileRows)(pass); }

}  // namespace orvane
#endif
