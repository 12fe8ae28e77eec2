// The vector form of plane_sums_kernel.h, compiled once per instruction set and chosen at
// run time: each lane adds its rows in order and divides, as the scalar loops do.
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

template <class T>
void SumRows(const T* const* rows, size_t n, size_t count, T start, T divisor, T* out) {
    const hn::ScalableTag<T> d;
    const size_t lanes = hn::Lanes(d);
    const auto div = hn::Set(d, divisor);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        auto sum = hn::Set(d, start);
        for (size_t l = 0; l < n; ++l) sum = hn::Add(sum, hn::LoadU(d, rows[l] + i));
        hn::StoreU(hn::Div(sum, div), d, out + i);
    }
    for (; i < count; ++i) {
        T sum = start;
        for (size_t l = 0; l < n; ++l) sum += rows[l][i];
        out[i] = sum / divisor;
    }
}

void SumRowsF64(const double* const* rows, size_t n, size_t count, double divisor, double* out) {
    SumRows<double>(rows, n, count, -0.0, divisor, out);
}

void SumRowsF32(const float* const* rows, size_t n, size_t count, float divisor, float* out) {
    SumRows<float>(rows, n, count, 0.f, divisor, out);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(SumRowsF64);
HWY_EXPORT(SumRowsF32);

void sum_rows_f64_kernel(const double* const* rows, size_t n, size_t count, double divisor, double* out) {
    HWY_DYNAMIC_DISPATCH(SumRowsF64)(rows, n, count, divisor, out);
}

void sum_rows_f32_kernel(const float* const* rows, size_t n, size_t count, float divisor, float* out) {
    HWY_DYNAMIC_DISPATCH(SumRowsF32)(rows, n, count, divisor, out);
}

int64_t plane_sums_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
