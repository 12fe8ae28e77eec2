// The vector form of dab_rows.h, compiled once per instruction set and chosen at run time.
// Each lane takes the per-pixel form's operations in its order; the smoothstep is worked out
// for every lane and kept where the lane lies outside the hard core. A row's tail shorter
// than a vector is worked out as one more vector over a padded copy, so that a row gives
// the same bits however it is split.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "paint/dab_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "paint/dab_rows.h"
#include "paint/dab_rows_inl.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void CoverageRow(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out) {
    const hn::ScalableTag<float> d;
    const size_t n = hn::Lanes(d);
    const TipRow tip(t, i0, j);
    size_t k = 0;
    for (; k + n <= count; k += n) hn::StoreU(tip.at(k), d, out + k);
    if (k == count) return;
    HWY_ALIGN float tail[kMaxLanes];
    hn::Store(tip.at(k), d, tail);
    std::copy(tail, tail + (count - k), out + k);
}

// The stroke's coverage raised by one vector of tip values cv (grow_stroke_coverage_row).
struct GrowStep {
    float flow, opacity;
    size_t operator()(hn::Vec<hn::ScalableTag<float>> cv, float* mp, const float* sp, float* ap, int32_t* gp) const {
        const hn::ScalableTag<float> d;
        const hn::RebindToSigned<decltype(d)> di;
        hn::Vec<hn::ScalableTag<float>> alpha;
        const auto grows = grow_coverage_vector(cv, mp, sp, flow, opacity, alpha);
        hn::StoreU(alpha, d, ap);
        hn::StoreU(hn::BitCast(di, hn::VecFromMask(d, grows)), di, gp);
        return hn::CountTrue(d, grows);
    }
};

// The last `left` (< lanes) pixels of a row through padded copies: the lanes past the row
// have tip value zero and grow nothing.
size_t GrowTail(hn::Vec<hn::ScalableTag<float>> cv, size_t left, float* m, const float* sel, const GrowStep& step,
                float* alpha, int32_t* grew) {
    const hn::ScalableTag<float> d;
    HWY_ALIGN float tm[kMaxLanes] = {}, ts[kMaxLanes] = {}, ta[kMaxLanes];
    HWY_ALIGN int32_t tg[kMaxLanes];
    std::copy(m, m + left, tm);
    if (sel) std::copy(sel, sel + left, ts);
    const size_t grown_count = step(hn::IfThenElseZero(hn::FirstN(d, left), cv), tm, sel ? ts : nullptr, ta, tg);
    std::copy(tm, tm + left, m);
    std::copy(ta, ta + left, alpha);
    std::copy(tg, tg + left, grew);
    return grown_count;
}

size_t GrowRow(const float* c, float* m, const float* sel, float flow, float opacity, size_t count, float* alpha,
               int32_t* grew) {
    const hn::ScalableTag<float> d;
    const size_t n = hn::Lanes(d);
    const GrowStep step{flow, opacity};
    size_t grown_count = 0;
    size_t k = 0;
    for (; k + n <= count; k += n)
        grown_count += step(hn::LoadU(d, c + k), m + k, sel ? sel + k : nullptr, alpha + k, grew + k);
    if (k == count) return grown_count;
    HWY_ALIGN float tc[kMaxLanes] = {};
    std::copy(c + k, c + count, tc);
    return grown_count + GrowTail(hn::Load(d, tc), count - k, m + k, sel ? sel + k : nullptr, step, alpha + k, grew + k);
}

// Both at once: the tip values never leave the registers.
size_t TipGrowRow(const RoundTip& t, int32_t i0, int32_t j, float* m, const float* sel, float flow, float opacity,
                  size_t count, float* alpha, int32_t* grew) {
    const hn::ScalableTag<float> d;
    const size_t n = hn::Lanes(d);
    const TipRow tip(t, i0, j);
    const GrowStep step{flow, opacity};
    size_t grown_count = 0;
    size_t k = 0;
    for (; k + n <= count; k += n) grown_count += step(tip.at(k), m + k, sel ? sel + k : nullptr, alpha + k, grew + k);
    if (k == count) return grown_count;
    return grown_count + GrowTail(tip.at(k), count - k, m + k, sel ? sel + k : nullptr, step, alpha + k, grew + k);
}

int64_t DabRowsTarget() { return HWY_TARGET; }

size_t DabRowsLanes() { return hn::Lanes(hn::ScalableTag<float>()); }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(CoverageRow);
HWY_EXPORT(GrowRow);
HWY_EXPORT(TipGrowRow);
HWY_EXPORT(DabRowsTarget);
HWY_EXPORT(DabRowsLanes);


bool round_tip_row_reach(const RoundTip& t, int32_t i0, int32_t j, size_t& lo, size_t& hi) {
    const double reach = double(t.R) + 1.5;
    const double v = double(j) + 0.5 - double(t.y);
    if (!(std::abs(v) < reach)) return false;
    const double half = std::sqrt(reach * reach - v * v);
    // Pixel i's centre is i + 0.5; a pixel of margin on each side.
    const double first = std::floor(double(t.x) - half - 1.5) - double(i0);
    const double last = std::ceil(double(t.x) + half + 1.5) - double(i0);
    if (first > double(lo)) lo = first >= double(hi) ? hi : size_t(first);
    if (last + 1.0 < double(hi)) hi = last + 1.0 <= double(lo) ? lo : size_t(last + 1.0);
    return lo < hi;
}

void round_tip_coverage_row_scalar(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out) {
    for (size_t k = 0; k < count; ++k) out[k] = round_tip_value(t, round_tip_distance(round_tip_point(t, i0 + int32_t(k), j)));
}

void round_tip_coverage_row(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out) {
    HWY_DYNAMIC_DISPATCH(CoverageRow)(t, i0, j, count, out);
}

size_t grow_stroke_coverage_row_scalar(const float* c, float* m, const float* sel, float flow, float opacity,
                                       size_t count, float* alpha, int32_t* grew) {
    size_t grown_count = 0;
    for (size_t k = 0; k < count; ++k) {
        alpha[k] = 0.f;
        grew[k] = 0;
        if (!(c[k] > 0.f)) continue;
        const float grown = 1.f - (1.f - m[k]) * (1.f - c[k] * flow);
        if (!(grown > m[k])) continue;
        m[k] = grown;
        alpha[k] = grown * opacity * (sel ? sel[k] : 1.f);
        grew[k] = -1;
        ++grown_count;
    }
    return grown_count;
}

size_t grow_stroke_coverage_row(const float* c, float* m, const float* sel, float flow, float opacity, size_t count,
                                float* alpha, int32_t* grew) {
    return HWY_DYNAMIC_DISPATCH(GrowRow)(c, m, sel, flow, opacity, count, alpha, grew);
}

size_t grow_stroke_coverage_by_round_tip_row(const RoundTip& t, int32_t i0, int32_t j, float* m, const float* sel,
                                             float flow, float opacity, size_t count, float* alpha, int32_t* grew) {
    return HWY_DYNAMIC_DISPATCH(TipGrowRow)(t, i0, j, m, sel, flow, opacity, count, alpha, grew);
}

int64_t dab_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(DabRowsTarget)(); }
int64_t dab_rows_compiled_targets() { return HWY_TARGETS; }

size_t dab_rows_lanes() { return HWY_DYNAMIC_DISPATCH(DabRowsLanes)(); }

}  // namespace orvane
#endif
