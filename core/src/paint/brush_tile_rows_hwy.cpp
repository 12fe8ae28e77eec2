// The vector form of brush_tile_rows.h, compiled once per instruction set and chosen at run
// time. For one pass the tip values, the grown lanes and their alpha stay in registers
// between the coverage step and the blend; passes together keep them in a row of scratch
// until the row's blend. The alpha and the grown lanes are moved into the lanes the blend
// keeps its pixels in. A row's last pixels short of a vector go through padded copies.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "paint/brush_tile_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Row r of a pass: its canvas row, the offset of its first pixel in the tile, and the
// coverage and selection (if any) there.
struct PassRow {
    int32_t j;
    size_t row;
    float* coverage;
    const float* selection;
};
HWY_INLINE PassRow pass_row(const BrushTilePass& p, size_t r) {
    const int32_t j = p.j0 + int32_t(r);
    const size_t row = size_t(j & (kTileSize - 1)) * kTileSize;
    return {j, row, p.coverage + row, p.selection ? p.selection + row : nullptr};
}

// Calls f(tip values, q) for each whole vector of the span from its first pixel q; returns
// where the whole vectors end.
template <class F>
HWY_INLINE size_t whole_tip_vectors(const BrushTilePass& p, const BrushRowSpan& span, int32_t j, F&& f) {
    const DF d;
    const size_t n = hn::Lanes(d);
    size_t q = span.lo;
    if (span.kept) {
        for (; q + n <= span.hi; q += n) f(hn::LoadU(d, span.kept + (q - span.lo)), q);
    } else {
        const TipRow tip(p.tip, p.x0, j);
        for (; q + n <= span.hi; q += n) f(tip.at(q), q);
    }
    return q;
}

// The tip values of the span's last pixels from q, zero in the lanes past its end.
HWY_INLINE VF last_tip_vector(const BrushTilePass& p, const BrushRowSpan& span, int32_t j, size_t q) {
    const DF d;
    if (span.kept) {
        HWY_ALIGN float tc[kMaxLanes] = {};
        std::copy(span.kept + (q - span.lo), span.kept + (span.hi - span.lo), tc);
        return hn::Load(d, tc);
    }
    return hn::IfThenElseZero(hn::FirstN(d, span.hi - q), TipRow(p.tip, p.x0, j).at(q));
}

// One row of a pass: the span's whole vectors, then its last pixels through padded copies.
HWY_INLINE void brush_tile_row(const BrushTilePass& p, size_t r, const CoverageOrder& order,
                               const BrushColour& colour) {
    const BrushRowSpan& span = p.rows[r];
    if (span.lo >= span.hi) return;
    // Named members, not bindings: clang 14 cannot capture structured bindings in lambdas.
    const PassRow pr = pass_row(p, r);
    const int32_t j = pr.j;
    float* const m = pr.coverage;
    const float* const sel = pr.selection;
    float* out = p.out + pr.row * 4;
    const size_t q = whole_tip_vectors(p, span, j, [&](VF cv, size_t at) {
        brush_vector(cv, m + at, sel ? sel + at : nullptr, out + 4 * at, span.start + 4 * at, p.flow, p.opacity,
                     order, colour);
    });
    if (q == span.hi) return;
    // The last pixels: the lanes past the row have tip value zero and grow nothing.
    const size_t left = span.hi - q;
    HWY_ALIGN float tm[kMaxLanes] = {}, ts[kMaxLanes] = {};
    HWY_ALIGN float tout[4 * kMaxLanes] = {}, tfrom[4 * kMaxLanes] = {};
    std::copy(m + q, m + q + left, tm);
    if (sel) std::copy(sel + q, sel + q + left, ts);
    std::copy(out + 4 * q, out + 4 * (q + left), tout);
    std::copy(span.start + 4 * q, span.start + 4 * (q + left), tfrom);
    brush_vector(last_tip_vector(p, span, j, q), tm, sel ? ts : nullptr, tout, tfrom, p.flow, p.opacity, order,
                 colour);
    std::copy(tm, tm + left, m + q);
    std::copy(tout, tout + 4 * left, out + 4 * q);
}

BrushColour colour_of(const BrushTilePass& p) { return {k(p.colour[0]), k(p.colour[1]), k(p.colour[2]), k(1.f)}; }

void BrushTileRows(const BrushTilePass& p) {
    const CoverageOrder order;
    const BrushColour colour = colour_of(p);
    // Rows ahead to fetch: enough to keep about kLinesAhead lines in flight.
    const size_t widest = p.row_count ? size_t(p.rows[p.row_count / 2].hi - p.rows[p.row_count / 2].lo) : 0;
    const size_t ahead = std::max<size_t>(1, kLinesAhead / std::max<size_t>(1, widest / kPixelsPerLine));
    // Wide rows are streams the hardware fetches ahead by itself.
    const bool fetch = widest <= kWidestFetched;
    for (size_t r = 0; fetch && r < std::min(ahead, p.row_count); ++r) fetch_row(p, r);
    for (size_t r = 0; r < p.row_count; ++r) {
        if (fetch && r + ahead < p.row_count) fetch_row(p, r + ahead);
        brush_tile_row(p, r, order, colour);
    }
}

// One tile row under the passes that reach it together: their coverage steps one after
// another, each pixel's alpha at its last growth and whether it grew kept in pixel order
// over the tile's columns, then one blend of the grown pixels. A grown pixel is its start
// pixel with the paint over it at its alpha, whatever grew it before, so a pixel blended once
// at its last alpha has the bits of one blend per growth.
class TogetherRow {
public:
    // The coverage of row r of pass p raised by its tip values.
    void grow(const BrushTilePass& p, size_t r) {
        const DF d;
        const BrushRowSpan& span = p.rows[r];
        if (span.lo >= span.hi) return;
        const PassRow pr = pass_row(p, r);
        const int32_t j = pr.j;
        float* const m = pr.coverage;
        const float* const sel = pr.selection;
        if (!start_) start_ = span.start, out_ = p.out + pr.row * 4;
        lo_ = std::min<size_t>(lo_, span.lo), hi_ = std::max<size_t>(hi_, span.hi);
        const auto step = [&](VF cv, float* mq, const float* sq, size_t at) {
            VF alpha;
            const MF grows = grow_coverage_vector(cv, mq, sq, p.flow, p.opacity, alpha);
            hn::StoreU(hn::IfThenElse(grows, alpha, hn::LoadU(d, alpha_ + at)), d, alpha_ + at);
            const auto grew = hn::LoadU(DI(), grew_ + at);
            hn::StoreU(hn::Or(grew, hn::VecFromMask(DI(), hn::RebindMask(DI(), grows))), DI(), grew_ + at);
        };
        const size_t q =
            whole_tip_vectors(p, span, j, [&](VF cv, size_t at) { step(cv, m + at, sel ? sel + at : nullptr, at); });
        if (q == span.hi) return;
        // The last pixels: the lanes past the row have tip value zero and grow nothing; the
        // scratch reaches a vector past the tile's columns.
        const size_t left = span.hi - q;
        HWY_ALIGN float tm[kMaxLanes] = {}, ts[kMaxLanes] = {};
        std::copy(m + q, m + q + left, tm);
        if (sel) std::copy(sel + q, sel + q + left, ts);
        step(last_tip_vector(p, span, j, q), tm, sel ? ts : nullptr, q);
        std::copy(tm, tm + left, m + q);
    }

    // The grown pixels blended with the paint colour, the scratch cleared for the next row.
    void blend(const CoverageOrder& order, const BrushColour& c) {
        if (!start_) return;
        const DF d;
        const size_t n = hn::Lanes(d);
        // Whole vectors over the tile's columns: the pixels that did not grow keep their bits.
        const size_t a = lo_ / n * n, b = std::min(kTileColumns, (hi_ + n - 1) / n * n);
        const TakenLanes taken{grew_, order};
        for (size_t q = a; q < b; q += n) {
            const MF t = taken.at(q);
            if (!hn::AllFalse(d, t))
                over_vector<BlendMode::Normal>(out_ + 4 * q, start_ + 4 * q, false, true, t, order.load(alpha_ + q),
                                               c.r, c.g, c.b, c.a);
        }
        // Lanes past a span's end never grow, so its scratch holds nothing there.
        std::fill(alpha_ + lo_, alpha_ + hi_, 0.f);
        std::fill(grew_ + lo_, grew_ + hi_, 0);
        start_ = nullptr;
        lo_ = kTileColumns, hi_ = 0;
    }

private:
    using DI = hn::RebindToSigned<DF>;
    static constexpr size_t kTileColumns = size_t(kTileSize);
    HWY_ALIGN float alpha_[kTileColumns + kMaxLanes] = {};
    HWY_ALIGN int32_t grew_[kTileColumns + kMaxLanes] = {};
    const float* start_ = nullptr;
    float* out_ = nullptr;
    size_t lo_ = kTileColumns, hi_ = 0;
};

void BrushTileRowsTogether(const BrushTilePass* passes, size_t count) {
    if (count == 0) return;
    const CoverageOrder order;
    int32_t first = passes[0].j0, end = first;
    for (size_t i = 0; i < count; ++i) {
        first = std::min(first, passes[i].j0);
        end = std::max(end, passes[i].j0 + int32_t(passes[i].row_count));
    }
    // The passes' colours are mostly one: a change blends the row's pixels grown so far in
    // the colour before.
    std::array<float, 3> made = passes[0].colour;
    BrushColour colour = colour_of(passes[0]);
    TogetherRow row;
    for (int32_t j = first; j < end; ++j) {
        for (size_t i = 0; i < count; ++i) {
            const BrushTilePass& p = passes[i];
            if (j < p.j0 || j >= p.j0 + int32_t(p.row_count)) continue;
            if (std::memcmp(made.data(), p.colour.data(), sizeof made) != 0) {
                row.blend(order, colour);
                made = p.colour;
                colour = colour_of(p);
            }
            row.grow(p, size_t(j - p.j0));
        }
        row.blend(order, colour);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(BrushTileRows);
HWY_EXPORT(BrushTileRowsTogether);

void brush_tile_rows(const BrushTilePass& pass) { HWY_DYNAMIC_DISPATCH(BrushTileRows)(pass); }

void brush_tile_rows_together(const BrushTilePass* passes, size_t count) {
    HWY_DYNAMIC_DISPATCH(BrushTileRowsTogether)(passes, count);
}

}  // namespace orvane
#endif
