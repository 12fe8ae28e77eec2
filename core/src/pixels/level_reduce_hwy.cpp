// The vector form of level_reduce_kernel.h, compiled once per instruction set and chosen at
// run time. A box's sums run in the order of the plain loop on every target: an RGBA box is
// one four-float vector added pixel by pixel (several boxes side by side so their chains
// overlap), a mask's boxes lie one per lane.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/level_reduce_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/level_reduce_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// clamp01 as the scalar code has it: NaN and -0 pass through.
template <class D>
HWY_INLINE hn::Vec<D> clamp_unit(D d, hn::Vec<D> v) {
    const auto zero = hn::Zero(d), one = hn::Set(d, 1.f);
    return hn::IfThenElse(hn::Lt(v, zero), zero, hn::IfThenElse(hn::Gt(v, one), one, v));
}

#if HWY_TARGET != HWY_SCALAR
// Pixels (RGBA per 128-bit block) as PlaceOntoClear makes them at full opacity: the alpha
// as a weight (NaN as 0, clamped), the pixel kept with that weight as alpha where it draws,
// else clear.
template <class D>
HWY_INLINE hn::Vec<D> placed_onto_clear(D d, hn::Vec<D> p, hn::Mask<D> is_alpha) {
    const auto w = hn::Broadcast<3>(p);
    const auto weight = hn::IfThenElseZero(hn::Eq(w, w), clamp_unit(d, w));
    return hn::IfThenElseZero(hn::Gt(weight, hn::Zero(d)), hn::IfThenElse(is_alpha, weight, p));
}
#endif

#if HWY_TARGET == HWY_SCALAR
// One lane holds no pixel: the plain loop.
template <size_t G, bool kPlaced>
HWY_INLINE void rgba_boxes(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t width, int32_t step,
                           float* HWY_RESTRICT out) {
    for (size_t g = 0; g < G; ++g) {
        float sr = 0.f, sg = 0.f, sb = 0.f, sa = 0.f;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const float* p = src + size_t(y) * stride + (g * size_t(step) + size_t(x)) * 4;
                float placed[4];
                if constexpr (kPlaced) {
                    // place_rows_onto_clear's pixel at full opacity.
                    const float w = p[3];
                    const float s = w != w ? 0.f : (w < 0.f ? 0.f : (w > 1.f ? 1.f : w));
                    const bool draws = s > 0.f;
                    placed[0] = draws ? p[0] : 0.f;
                    placed[1] = draws ? p[1] : 0.f;
                    placed[2] = draws ? p[2] : 0.f;
                    placed[3] = draws ? s : 0.f;
                    p = placed;
                }
                const float a = p[3] < 0.f ? 0.f : (p[3] > 1.f ? 1.f : p[3]);
                sr += p[0] * a;
                sg += p[1] * a;
                sb += p[2] * a;
                sa += a;
            }
        float* o = out + g * 4;
        if (sa > 0.f) {
            o[0] = sr / sa;
            o[1] = sg / sa;
            o[2] = sb / sa;
        }
        o[3] = sa / float(width * rows);
    }
}
#else
// G boxes of `width` columns each, box g starting g·step pixels after `src`; with kPlaced
// each pixel is first what place_rows_onto_clear makes of it.
template <size_t G, bool kPlaced>
HWY_INLINE void rgba_boxes(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t width, int32_t step,
                           float* HWY_RESTRICT out) {
    const hn::FixedTag<float, 4> d;
    const auto is_alpha = hn::Not(hn::FirstN(d, 3));
    hn::Vec<decltype(d)> sum[G];
    for (size_t g = 0; g < G; ++g) sum[g] = hn::Zero(d);
    for (int32_t y = 0; y < rows; ++y) {
        const float* row = src + size_t(y) * stride;
        for (int32_t x = 0; x < width; ++x)
            for (size_t g = 0; g < G; ++g) {
                auto p = hn::LoadU(d, row + (size_t(g) * size_t(step) + size_t(x)) * 4);
                if constexpr (kPlaced) p = placed_onto_clear(d, p, is_alpha);
                const auto a = hn::Broadcast<3>(clamp_unit(d, p));
                sum[g] = hn::Add(sum[g], hn::IfThenElse(is_alpha, a, hn::Mul(p, a)));
            }
    }
    const auto n = hn::Set(d, float(width * rows));
    for (size_t g = 0; g < G; ++g) {
        const auto sa = hn::Broadcast<3>(sum[g]);
        float* o = out + g * 4;
        // Colours stay as the target held them where the box has no alpha.
        const auto colour = hn::IfThenElse(hn::Gt(sa, hn::Zero(d)), hn::Div(sum[g], sa), hn::LoadU(d, o));
        hn::StoreU(hn::IfThenElse(is_alpha, hn::Div(sum[g], n), colour), d, o);
    }
}
#endif

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// Four whole boxes of `step` (a multiple of 4) columns, box g starting g·step pixels after
// `src`, in one 16-lane vector: four pixels of each box are loaded at once and their
// 128-bit blocks transposed, so that each step adds pixel x of all four boxes. Each box's
// lanes get rgba_boxes' operations on the same pixels in the same order.
template <bool kPlaced>
HWY_INLINE void four_whole_rgba_boxes(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t step,
                                      float* HWY_RESTRICT out) {
    const hn::FixedTag<float, 16> d;
    const hn::RebindToSigned<decltype(d)> di;
    const auto is_alpha = hn::RebindMask(d, hn::Eq(hn::And(hn::Iota(di, 0), hn::Set(di, 3)), hn::Set(di, 3)));
    const auto zero = hn::Zero(d);
    auto sum = zero;
    const size_t box = size_t(step) * 4;
    for (int32_t y = 0; y < rows; ++y) {
        const float* row = src + size_t(y) * stride;
        for (int32_t x = 0; x < step; x += 4) {
            const float* p = row + size_t(x) * 4;
            const __m512 v0 = hn::LoadU(d, p).raw, v1 = hn::LoadU(d, p + box).raw;
            const __m512 v2 = hn::LoadU(d, p + 2 * box).raw, v3 = hn::LoadU(d, p + 3 * box).raw;
            const __m512 t0 = _mm512_shuffle_f32x4(v0, v1, 0x44), t1 = _mm512_shuffle_f32x4(v0, v1, 0xEE);
            const __m512 t2 = _mm512_shuffle_f32x4(v2, v3, 0x44), t3 = _mm512_shuffle_f32x4(v2, v3, 0xEE);
            // Pixel x + j of boxes 0 … 3.
            const hn::Vec<decltype(d)> pixels[4] = {
                hn::Vec<decltype(d)>{_mm512_shuffle_f32x4(t0, t2, 0x88)}, hn::Vec<decltype(d)>{_mm512_shuffle_f32x4(t0, t2, 0xDD)},
                hn::Vec<decltype(d)>{_mm512_shuffle_f32x4(t1, t3, 0x88)}, hn::Vec<decltype(d)>{_mm512_shuffle_f32x4(t1, t3, 0xDD)}};
            for (auto px : pixels) {
                if constexpr (kPlaced) px = placed_onto_clear(d, px, is_alpha);
                const auto a = hn::Broadcast<3>(clamp_unit(d, px));
                sum = hn::Add(sum, hn::IfThenElse(is_alpha, a, hn::Mul(px, a)));
            }
        }
    }
    const auto n = hn::Set(d, float(step * rows));
    const auto sa = hn::Broadcast<3>(sum);
    const auto colour = hn::IfThenElse(hn::Gt(sa, zero), hn::Div(sum, sa), hn::LoadU(d, out));
    hn::StoreU(hn::IfThenElse(is_alpha, hn::Div(sum, n), colour), d, out);
}
#endif

template <bool kPlaced>
HWY_INLINE void reduce_rgba_row(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t columns,
                                int32_t step, float* HWY_RESTRICT out) {
    constexpr int32_t G = 4;
    const int32_t whole = columns / step;
    int32_t i = 0;
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    if (step % 4 == 0)
        for (; i + 4 <= whole; i += 4)
            four_whole_rgba_boxes<kPlaced>(src + size_t(i) * size_t(step) * 4, stride, rows, step, out + size_t(i) * 4);
#endif
    for (; i + G <= whole; i += G)
        rgba_boxes<G, kPlaced>(src + size_t(i) * size_t(step) * 4, stride, rows, step, step, out + size_t(i) * 4);
    for (; i < whole; ++i)
        rgba_boxes<1, kPlaced>(src + size_t(i) * size_t(step) * 4, stride, rows, step, step, out + size_t(i) * 4);
    if (whole * step < columns)
        rgba_boxes<1, kPlaced>(src + size_t(whole) * size_t(step) * 4, stride, rows, columns - whole * step, step,
                               out + size_t(whole) * 4);
}

void ReduceRgbaRow(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t columns, int32_t step,
                   float* HWY_RESTRICT out) {
    reduce_rgba_row<false>(src, stride, rows, columns, step, out);
}

void ReducePlacedRgbaRow(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t columns, int32_t step,
                         float* HWY_RESTRICT out) {
    reduce_rgba_row<true>(src, stride, rows, columns, step, out);
}

void ReduceMaskRow(const float* HWY_RESTRICT src, size_t stride, int32_t rows, int32_t columns, int32_t step,
                   float* HWY_RESTRICT out) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const int32_t N = int32_t(hn::Lanes(d));
    const int32_t whole = columns / step;
    const auto starts = hn::Mul(hn::Iota(di, 0), hn::Set(di, step));
    const auto n = hn::Set(d, float(step * rows));
    int32_t i = 0;
    for (; i + N <= whole; i += N) {
        auto sum = hn::Zero(d);
        for (int32_t y = 0; y < rows; ++y) {
            const float* row = src + size_t(y) * stride + size_t(i) * size_t(step);
            for (int32_t x = 0; x < step; ++x) sum = hn::Add(sum, hn::GatherIndex(d, row, hn::Add(starts, hn::Set(di, x))));
        }
        hn::StoreU(hn::Div(sum, n), d, out + i);
    }
    for (; i * step < columns; ++i) {
        const int32_t x0 = i * step, x1 = std::min(x0 + step, columns);
        float sum = 0.f;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = x0; x < x1; ++x) sum += src[size_t(y) * stride + size_t(x)];
        out[i] = sum / float((x1 - x0) * rows);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(ReduceRgbaRow);
HWY_EXPORT(ReducePlacedRgbaRow);
HWY_EXPORT(ReduceMaskRow);

void reduce_rgba_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step, float* out) {
    HWY_DYNAMIC_DISPATCH(ReduceRgbaRow)(src, stride, rows, columns, step, out);
}

void reduce_placed_rgba_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step,
                                   float* out) {
    HWY_DYNAMIC_DISPATCH(ReducePlacedRgbaRow)(src, stride, rows, columns, step, out);
}

void reduce_mask_row_kernel(const float* src, size_t stride, int32_t rows, int32_t columns, int32_t step, float* out) {
    HWY_DYNAMIC_DISPATCH(ReduceMaskRow)(src, stride, rows, columns, step, out);
}

}  // namespace orvane
#endif
