// The vector form of plane_sums_kernel.h, compiled once per instruction set and chosen at
// run time: each lane adds its rows in order and divides, as the scalar loop does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "gallery/plane_sums_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "gallery/plane_sums_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void SumRowsF64(const double* const* rows, size_t n, size_t count, double divisor, double* out) {
    const hn::ScalableTag<double> d;
    const size_t lanes = hn::Lanes(d);
    const auto div = hn::Set(d, divisor);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        auto sum = hn::Set(d, -0.0);
        for (size_t l = 0; l < n; ++l) sum = hn::Add(sum, hn::LoadU(d, rows[l] + i));
        hn::StoreU(hn::Div(sum, div), d, out + i);
    }
    for (; i < count; ++i) {
        double sum = -0.0;
        for (size_t l = 0; l < n; ++l) sum += rows[l][i];
        out[i] = sum / divisor;
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(SumRowsF64);

void sum_rows_f64_kernel(const double* const* rows, size_t n, size_t count, double divisor, double* out) {
    HWY_DYNAMIC_DISPATCH(SumRowsF64)(rows, n, count, divisor, out);
}

int64_t plane_sums_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
