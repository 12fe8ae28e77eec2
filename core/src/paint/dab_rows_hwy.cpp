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

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

void CoverageRow(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const size_t n = hn::Lanes(d);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.f);
    const auto half = hn::Set(d, 0.5f);
    const auto two = hn::Set(d, 2.f);
    const auto three = hn::Set(d, 3.f);
    const auto cx = hn::Set(d, t.x);
    const auto cos_t = hn::Set(d, t.cos_t);
    const auto sin_t = hn::Set(d, t.sin_t);
    const auto rho = hn::Set(d, t.rho);
    const auto R = hn::Set(d, t.R);
    const auto Rh = hn::Set(d, t.Rh);
    const auto width = hn::Set(d, t.R - t.Rh);
    const bool soft = t.Rh < t.R;
    const auto v = hn::Set(d, float(j) + 0.5f - t.y);
    const auto v_cos = hn::Mul(v, cos_t);
    const auto v_sin = hn::Mul(v, sin_t);
    const auto lane = hn::Iota(di, 0);
    auto at = [&](size_t k) {
        const auto i = hn::Add(hn::Set(di, int32_t(i0 + int32_t(k))), lane);
        const auto u = hn::Sub(hn::Add(hn::ConvertTo(d, i), half), cx);
        const auto a = hn::Add(hn::Mul(u, cos_t), v_sin);
        const auto b = hn::Div(hn::Sub(v_cos, hn::Mul(u, sin_t)), rho);
        const auto dist = hn::Sqrt(hn::Add(hn::Mul(a, a), hn::Mul(b, b)));
        auto c = hn::Min(hn::Max(hn::Add(hn::Sub(R, dist), half), zero), one);
        if (soft) {
            const auto s = hn::Min(hn::Max(hn::Div(hn::Sub(dist, Rh), width), zero), one);
            const auto fall = hn::Sub(one, hn::Mul(hn::Mul(s, s), hn::Sub(three, hn::Mul(two, s))));
            c = hn::IfThenElse(hn::Gt(dist, Rh), hn::Mul(c, fall), c);
        }
        return hn::Min(c, one);
    };
    size_t k = 0;
    for (; k + n <= count; k += n) hn::StoreU(at(k), d, out + k);
    if (k == count) return;
    HWY_ALIGN float tail[kMaxLanes];
    hn::Store(at(k), d, tail);
    std::copy(tail, tail + (count - k), out + k);
}

size_t GrowRow(const float* c, float* m, const float* sel, float flow, float opacity, size_t count, float* alpha,
               int32_t* grew) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const size_t n = hn::Lanes(d);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.f);
    const auto f = hn::Set(d, flow);
    const auto o = hn::Set(d, opacity);
    size_t grown_count = 0;
    auto step = [&](const float* cp, float* mp, const float* sp, float* ap, int32_t* gp) {
        const auto cv = hn::LoadU(d, cp);
        const auto mv = hn::LoadU(d, mp);
        const auto grown = hn::Sub(one, hn::Mul(hn::Sub(one, mv), hn::Sub(one, hn::Mul(cv, f))));
        const auto grows = hn::And(hn::Gt(cv, zero), hn::Gt(grown, mv));
        hn::StoreU(hn::IfThenElse(grows, grown, mv), d, mp);
        const auto w = sp ? hn::LoadU(d, sp) : one;
        hn::StoreU(hn::IfThenElseZero(grows, hn::Mul(hn::Mul(grown, o), w)), d, ap);
        hn::StoreU(hn::BitCast(di, hn::VecFromMask(d, grows)), di, gp);
        return hn::CountTrue(d, grows);
    };
    size_t k = 0;
    for (; k + n <= count; k += n)
        grown_count += step(c + k, m + k, sel ? sel + k : nullptr, alpha + k, grew + k);
    if (k == count) return grown_count;
    // The tail through padded copies: zero tip values grow nothing.
    const size_t left = count - k;
    HWY_ALIGN float tc[kMaxLanes] = {}, tm[kMaxLanes] = {}, ts[kMaxLanes] = {}, ta[kMaxLanes];
    HWY_ALIGN int32_t tg[kMaxLanes];
    std::copy(c + k, c + count, tc);
    std::copy(m + k, m + count, tm);
    if (sel) std::copy(sel + k, sel + count, ts);
    grown_count += step(tc, tm, sel ? ts : nullptr, ta, tg);
    std::copy(tm, tm + left, m + k);
    std::copy(ta, ta + left, alpha + k);
    std::copy(tg, tg + left, grew + k);
    return grown_count;
}

int64_t DabRowsTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(CoverageRow);
HWY_EXPORT(GrowRow);
HWY_EXPORT(DabRowsTarget);

bool round_tip_is_finite(const RoundTip& t) {
    for (const float v : {t.x, t.y, t.R, t.Rh, t.cos_t, t.sin_t, t.rho, t.R - t.Rh})
        if (!std::isfinite(v)) return false;
    return true;
}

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

int64_t dab_rows_vector_target() { return HWY_DYNAMIC_DISPATCH(DabRowsTarget)(); }
int64_t dab_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
