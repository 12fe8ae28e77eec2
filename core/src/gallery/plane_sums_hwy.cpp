// The vector form of plane_sums_kernel.h, compiled once per instruction set and chosen at
// run time: each lane adds its rows in order and divides, as the scalar loops do.
#undef HWY_TARGET_INCLUDE
// Adds rows of samples element by element, or weighted differences from a centre row, a whole
// vector at a time with a scalar tail. foreach_target.h includes the file named here again for
// each instruction set, so the code up to HWY_AFTER_NAMESPACE is compiled repeatedly, each time in
// its own namespace. The HWY_ONCE part is compiled a single time and forwards each public call to
// the version chosen for the running processor.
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
    // With 4 lanes and a count of 10, this loop writes elements 0 to 7 and the tail writes 8 and
    // 9. Both loops must keep the same order of operations, or a result would depend on its
    // position.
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
    // Negative zero is the start that changes no sum: rows holding only −0.0 still add up to −0.0,
    // where a start of +0 would give +0.
    SumRows<double>(rows, n, count, -0.0, divisor, out);
}

void SumRowsF32(const float* const* rows, size_t n, size_t count, float divisor, float* out) {
    SumRows<float>(rows, n, count, 0.f, divisor, out);
}

void TapSumsF64(const float* const* taps, const double* weights, size_t n, const float* centre, size_t count,
                double* out) {
    const hn::ScalableTag<double> d;
    // A float tag with as many lanes as d, so each load reads just the floats that widen into one
    // vector of doubles.
    const hn::Rebind<float, decltype(d)> df;
    const size_t lanes = hn::Lanes(d);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto a = hn::PromoteTo(d, hn::LoadU(df, centre + i));
        auto sum = a;
        // Multiply and add stay separate, each with its own rounding; a fused step rounds once and
        // could change the last bit.
        for (size_t l = 0; l < n; ++l)
            sum = hn::Add(sum, hn::Mul(hn::Sub(hn::PromoteTo(d, hn::LoadU(df, taps[l] + i)), a), hn::Set(d, weights[l])));
        hn::StoreU(sum, d, out + i);
    }
    for (; i < count; ++i) {
        const double a = double(centre[i]);
        double sum = a;
        for (size_t l = 0; l < n; ++l) sum += (double(taps[l][i]) - a) * weights[l];
        out[i] = sum;
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(SumRowsF64);
HWY_EXPORT(SumRowsF32);
HWY_EXPORT(TapSumsF64);

void sum_rows_f64_kernel(const double* const* rows, size_t n, size_t count, double divisor, double* out) {
    HWY_DYNAMIC_DISPATCH(SumRowsF64)(rows, n, count, divisor, out);
}

void sum_rows_f32_kernel(const float* const* rows, size_t n, size_t count, float divisor, float* out) {
    HWY_DYNAMIC_DISPATCH(SumRowsF32)(rows, n, count, divisor, out);
}

void tap_sums_f64_kernel(const float* const* taps, const double* weights, size_t n, const float* centre, size_t count,
                         double* out) {
    HWY_DYNAMIC_DISPATCH(TapSumsF64)(taps, weights, n, centre, count, out);
}

// A mask of every target built in, not the one picked at run time.
int64_t plane_sums_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
