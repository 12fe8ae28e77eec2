// The vector form of preview_bytes (preview_bytes.h), compiled once per instruction set: each
// lane takes preview_byte's operations in their order.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/preview_bytes_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "base/numeric.h"
#include "pixels/preview_bytes.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void PreviewBytes(const float* HWY_RESTRICT values, size_t count, uint8_t* HWY_RESTRICT out) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const size_t n = hn::Lanes(d);
    const auto zero = hn::Zero(d), one = hn::Set(d, 1.f);
    size_t i = 0;
    for (; i + n <= count; i += n) {
        const auto v = hn::LoadU(d, values + i);
        // clamp01 after NaN as 0: below 0 → 0, above 1 → 1, else v itself (−0 stays).
        const auto a = hn::IfThenElseZero(hn::Eq(v, v), v);
        const auto c = hn::IfThenElse(hn::Lt(a, zero), zero, hn::IfThenElse(hn::Gt(a, one), one, a));
        // 0.5 … 255.5: the conversion truncates as the cast to a byte does.
        const auto scaled = hn::Add(hn::Mul(c, hn::Set(d, 255.f)), hn::Set(d, 0.5f));
        hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, scaled)), d8, out + i);
    }
    for (; i < count; ++i) out[i] = preview_byte(values[i]);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(PreviewBytes);

void preview_bytes(const float* values, size_t count, uint8_t* out) {
    HWY_DYNAMIC_DISPATCH(PreviewBytes)(values, count, out);
}

}  // namespace orvane
#endif
