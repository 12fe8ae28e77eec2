// The vector form of underpainting_lift_kernel.h, compiled once per instruction set and chosen
// at run time. The tail shorter than a vector goes through the same step one pixel at a time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "gallery/artistic/underpainting_lift_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "gallery/artistic/underpainting_lift_kernel.h"

#ifndef ORVANE_GALLERY_UNDERPAINTING_LIFT_ONCE
#define ORVANE_GALLERY_UNDERPAINTING_LIFT_ONCE
namespace orvane {
namespace {

float lifted_level(float p, float soft, float relief) {
    const float delta = soft - p;
    const float k = std::min(std::fabs(delta) / 24.f, 1.f);
    const float v = std::clamp(p + k * delta + k * relief, 0.f, 255.f);
    return std::round(std::min(v, 255.f) * 0.8f + p * 0.2f);
}

}  // namespace
}  // namespace orvane
#endif

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void LiftUnderpaintingRow(const uint8_t* const picked[3], const float* const soft[3], const float* relief, float* rgba,
                          size_t count) {
    const hn::ScalableTag<float> df;
    const hn::Rebind<int32_t, decltype(df)> di;
    const hn::Rebind<uint8_t, decltype(df)> d8;
    using V = hn::Vec<decltype(df)>;
    const size_t lanes = hn::Lanes(df);
    const V zero = hn::Zero(df), one = hn::Set(df, 1.f), half = hn::Set(df, 0.5f), top = hn::Set(df, 255.f);
    // v ≥ 0 and p ≥ 0, so the sum to round is never negative: rounding half away is the
    // truncation plus one where the exact fraction reaches a half.
    const auto level = [&](const uint8_t* p8, const float* s, V g) HWY_ATTR {
        const V p = hn::ConvertTo(df, hn::PromoteTo(di, hn::LoadU(d8, p8)));
        const V delta = hn::Sub(hn::LoadU(df, s), p);
        const V k = hn::Min(hn::Div(hn::Abs(delta), hn::Set(df, 24.f)), one);
        const V v = hn::Min(hn::Max(hn::Add(hn::Add(p, hn::Mul(k, delta)), hn::Mul(k, g)), zero), top);
        const V x = hn::Add(hn::Mul(hn::Min(v, top), hn::Set(df, 0.8f)), hn::Mul(p, hn::Set(df, 0.2f)));
        const V t = hn::Trunc(x);
        return hn::IfThenElse(hn::Ge(hn::Sub(x, t), half), hn::Add(t, one), t);
    };
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        V r, g, b, a;
        hn::LoadInterleaved4(df, rgba + 4 * i, r, g, b, a);
        const V lift = hn::LoadU(df, relief + i);
        r = hn::Mul(hn::Div(level(picked[0] + i, soft[0] + i, lift), top), a);
        g = hn::Mul(hn::Div(level(picked[1] + i, soft[1] + i, lift), top), a);
        b = hn::Mul(hn::Div(level(picked[2] + i, soft[2] + i, lift), top), a);
        hn::StoreInterleaved4(r, g, b, a, df, rgba + 4 * i);
    }
    for (; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            rgba[4 * i + c] = lifted_level(float(picked[c][i]), soft[c][i], relief[i]) / 255.f * rgba[4 * i + 3];
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(LiftUnderpaintingRow);

void lift_underpainting_row_kernel(const uint8_t* const picked[3], const float* const soft[3], const float* relief,
                                   float* rgba, size_t count) {
    HWY_DYNAMIC_DISPATCH(LiftUnderpaintingRow)(picked, soft, relief, rgba, count);
}

}  // namespace orvane
#endif
