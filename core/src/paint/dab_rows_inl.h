// The vector steps of one dab's rows shared by the files that compile them per instruction
// set (dab_rows_hwy.cpp, brush_tile_rows_hwy.cpp): the round tip's values along a row and the
// stroke's coverage those values raise.
#include <cstddef>
#include <cstdint>

#include "paint/dab_rows.h"

// Once per target: Highway's include guard that flips with each pass of foreach_target.
#if defined(ORVANE_PAINT_DAB_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVANE_PAINT_DAB_ROWS_INL_H_
#undef ORVANE_PAINT_DAB_ROWS_INL_H_
#else
#define ORVANE_PAINT_DAB_ROWS_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

// The round tip's values, a vector of pixels at a time, along one row.
class TipRow {
public:
    TipRow(const RoundTip& t, int32_t i0, int32_t j)
        : i0_(i0), soft_(t.Rh < t.R), squeezed_(t.rho != 1.f), cx_(hn::Set(d_, t.x)), cos_t_(hn::Set(d_, t.cos_t)),
          sin_t_(hn::Set(d_, t.sin_t)), rho_(hn::Set(d_, t.rho)), R_(hn::Set(d_, t.R)), Rh_(hn::Set(d_, t.Rh)),
          width_(hn::Set(d_, t.R - t.Rh)) {
        const auto v = hn::Set(d_, float(j) + 0.5f - t.y);
        v_cos_ = hn::Mul(v, cos_t_);
        v_sin_ = hn::Mul(v, sin_t_);
    }

    // The values of pixels i0 + k … i0 + k + lanes − 1.
    hn::Vec<hn::ScalableTag<float>> at(size_t k) const {
        const auto zero = hn::Zero(d_);
        const auto one = hn::Set(d_, 1.f);
        const auto half = hn::Set(d_, 0.5f);
        const auto i = hn::Add(hn::Set(di_, int32_t(i0_ + int32_t(k))), hn::Iota(di_, 0));
        const auto u = hn::Sub(hn::Add(hn::ConvertTo(d_, i), half), cx_);
        const auto a = hn::Add(hn::Mul(u, cos_t_), v_sin_);
        // Dividing by a roundness of exactly 1 changes no bit.
        const auto b0 = hn::Sub(v_cos_, hn::Mul(u, sin_t_));
        const auto b = squeezed_ ? hn::Div(b0, rho_) : b0;
        const auto dist = hn::Sqrt(hn::Add(hn::Mul(a, a), hn::Mul(b, b)));
        auto c = hn::Min(hn::Max(hn::Add(hn::Sub(R_, dist), half), zero), one);
        const auto outside_core = hn::Gt(dist, Rh_);
        // Lanes all inside the hard core keep c, so their falloff is not worked out.
        if (soft_ && !hn::AllFalse(d_, outside_core)) {
            const auto s = hn::Min(hn::Max(hn::Div(hn::Sub(dist, Rh_), width_), zero), one);
            const auto fall = hn::Sub(one, hn::Mul(hn::Mul(s, s), hn::Sub(hn::Set(d_, 3.f), hn::Mul(hn::Set(d_, 2.f), s))));
            c = hn::IfThenElse(outside_core, hn::Mul(c, fall), c);
        }
        return hn::Min(c, one);
    }

private:
    hn::ScalableTag<float> d_;
    hn::RebindToSigned<hn::ScalableTag<float>> di_;
    int32_t i0_;
    bool soft_;
    bool squeezed_;
    hn::Vec<hn::ScalableTag<float>> cx_, cos_t_, sin_t_, rho_, R_, Rh_, width_, v_cos_, v_sin_;
};

// The stroke's coverage at mp raised by one vector of tip values cv (grow_stroke_coverage_row):
// the new coverage stored, the lanes that grew returned, their paint alpha in `alpha` (zero
// elsewhere).
HWY_INLINE hn::Mask<hn::ScalableTag<float>> grow_coverage_vector(hn::Vec<hn::ScalableTag<float>> cv, float* mp,
                                                                const float* sp, float flow, float opacity,
                                                                hn::Vec<hn::ScalableTag<float>>& alpha) {
    const hn::ScalableTag<float> d;
    const auto one = hn::Set(d, 1.f);
    const auto mv = hn::LoadU(d, mp);
    const auto grown = hn::Sub(one, hn::Mul(hn::Sub(one, mv), hn::Sub(one, hn::Mul(cv, hn::Set(d, flow)))));
    const auto grows = hn::And(hn::Gt(cv, hn::Zero(d)), hn::Gt(grown, mv));
    hn::StoreU(hn::IfThenElse(grows, grown, mv), d, mp);
    const auto w = sp ? hn::LoadU(d, sp) : one;
    alpha = hn::IfThenElseZero(grows, hn::Mul(hn::Mul(grown, hn::Set(d, opacity)), w));
    return grows;
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#endif  // ORVANE_PAINT_DAB_ROWS_INL_H_ toggle
