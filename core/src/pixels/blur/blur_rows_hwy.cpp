// The vector form of blur_rows_kernel.h, compiled once per instruction set and chosen at run
// time. Each lane computes what the scalar pass computes for its float, in the same order:
// promotion to double and Add/Sub for the box sums, Mul then Add for the kernel taps.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this path again for each further instruction set, each time
// with another HWY_NAMESPACE. The string must therefore follow the file when it is moved or
// renamed, and the file carries no include guard.
#define HWY_TARGET_INCLUDE "pixels/blur/blur_rows_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/blur/blur_rows_kernel.h"

// From here to HWY_AFTER_NAMESPACE, functions are compiled with the current target's
// instruction-set attributes. Includes stay above this line so that ordinary library code is not
// built for an instruction set the CPU may lack.
HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// float(v), or 0 when |v| < 1e-9, as the scalar box_output. The portable targets' narrowing
// saturates at the largest float where the hardware gives infinity, so overflow is put back.
template <class DD>
HWY_INLINE hn::Vec<hn::Rebind<float, DD>> box_output(DD dd, hn::Vec<DD> sum, hn::Vec<DD> inv) {
    const hn::Rebind<float, DD> df;
    const auto v = hn::Mul(sum, inv);
    const auto a = hn::Abs(v);
    // The cut-off is tested in double, before narrowing. A NaN compares false and so passes
    // through, while a tiny negative value becomes +0.
    const auto f = hn::DemoteTo(df, hn::IfThenZeroElse(hn::Lt(a, hn::Set(dd, 1e-9)), v));
    // The bound is the midpoint between the largest float, 0x1.fffffep127, and 2^128. From there
    // on round-to-nearest gives infinity, while anything below it still rounds to the largest
    // float, which the saturating conversion already returns.
    const auto overflow = hn::IfThenElseZero(hn::Ge(a, hn::Set(dd, 0x1.ffffffp127)), hn::Set(dd, 1.0));
    // A comparison of doubles cannot select among float lanes directly, so the flag travels as 1.0
    // or 0.0 through the same narrowing and is compared again as float.
    const auto to_infinity = hn::Eq(hn::DemoteTo(df, overflow), hn::Set(df, 1.f));
    return hn::IfThenElse(to_infinity, hn::CopySign(hn::Set(df, HUGE_VALF), f), f);
}

// Scalar twin of box_output for the floats left over after the last whole vector. Both must keep
// the same threshold and order of operations, or a column's value would depend on where it falls
// in its block.
float box_output_one(double sum, double inv) {
    const double v = sum * inv;
    return std::fabs(v) < 1e-9 ? 0.f : float(v);
}

// R rows at once, so that their running sums (a dependent chain each) overlap in time. A
// pixel's four channels are G vectors of L doubles.
template <size_t R>
void box_rows_group(const float* HWY_RESTRICT src, float* HWY_RESTRICT dst, size_t stride, int64_t n, uint32_t r,
                    double inv) {
    // The cap at four lanes keeps a vector from reaching into the next pixel. With L = 2 a pixel
    // takes G = 2 vectors, with L = 4 it takes one.
    const hn::CappedTag<double, 4> dd;
    const hn::Rebind<float, decltype(dd)> df;
    constexpr size_t L = hn::MaxLanes(dd);
    constexpr size_t G = 4 / L;
    using VD = hn::Vec<decltype(dd)>;
    const VD vinv = hn::Set(dd, inv);
    VD sum[R][G];
    for (size_t j = 0; j < R; ++j)
        for (size_t g = 0; g < G; ++g) sum[j][g] = hn::Zero(dd);
    // Brings pixel x of all R rows into their sums. Float to double is exact, so rounding happens
    // in the addition alone, as in the scalar pass.
    auto add = [&](int64_t x) {
        for (size_t j = 0; j < R; ++j)
            for (size_t g = 0; g < G; ++g)
                sum[j][g] = hn::Add(sum[j][g], hn::PromoteTo(dd, hn::LoadU(df, src + j * stride + size_t(x) * 4 + g * L)));
    };
    auto sub = [&](int64_t x) {
        for (size_t j = 0; j < R; ++j)
            for (size_t g = 0; g < G; ++g)
                sum[j][g] = hn::Sub(sum[j][g], hn::PromoteTo(dd, hn::LoadU(df, src + j * stride + size_t(x) * 4 + g * L)));
    };
    // The window of pixel 0 is [−r, r], of which only pixels 0 to r exist, fewer when the row is
    // shorter. For r = 2 and n = 5 the sums start with pixels 0, 1 and 2.
    const int64_t first = std::min<int64_t>(n, int64_t(r) + 1);
    for (int64_t x = 0; x < first; ++x) add(x);
    // At the top of each turn the sums hold the window of x, and the two steps after the store
    // slide it to x + 1. With r = 2 and n = 5, x = 0 adds pixel 3 and drops nothing, while x = 2
    // adds nothing and drops pixel 0. Dropped pixels are read again from src, so dst must not
    // overlap it.
    for (int64_t x = 0; x < n; ++x) {
        for (size_t j = 0; j < R; ++j)
            for (size_t g = 0; g < G; ++g)
                hn::StoreU(box_output(dd, sum[j][g], vinv), df, dst + j * stride + size_t(x) * 4 + g * L);
        // Entering pixel first, leaving pixel second: double addition rounds, so swapping the two
        // could change the last bits and break the match with the scalar pass.
        if (x + int64_t(r) + 1 < n) add(x + int64_t(r) + 1);
        if (x >= int64_t(r)) sub(x - int64_t(r));
    }
}

// Each row has its own sums, so grouping changes speed and not results. Ten rows run as two groups
// of four and two single rows.
void BoxRowsRgba(const float* src, float* dst, size_t stride, size_t rows, int64_t pixels, uint32_t r, double inv) {
    size_t j = 0;
    for (; j + 4 <= rows; j += 4) box_rows_group<4>(src + j * stride, dst + j * stride, stride, pixels, r, inv);
    for (; j < rows; ++j) box_rows_group<1>(src + j * stride, dst + j * stride, stride, pixels, r, inv);
}

// One step of a block's running column sums: the row's floats added or taken away.
HWY_INLINE void column_sums_step(double* HWY_RESTRICT sum, const float* HWY_RESTRICT in, size_t kept, bool adding) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> df;
    const size_t L = hn::Lanes(dd);
    // Whole vectors cover the largest multiple of L and the scalar loop takes the rest: kept = 10
    // with L = 4 gives 8 and 2. No load goes past `kept`, which matters for the last, narrower
    // block of a row.
    const size_t whole = kept / L * L;
    size_t k = 0;
    for (; k < whole; k += L) {
        const auto v = hn::PromoteTo(dd, hn::LoadU(df, in + k));
        const auto s = hn::LoadU(dd, sum + k);
        hn::StoreU(adding ? hn::Add(s, v) : hn::Sub(s, v), dd, sum + k);
    }
    for (; k < kept; ++k) sum[k] = adding ? sum[k] + double(in[k]) : sum[k] - double(in[k]);
}

// The block's output row from its running sums.
HWY_INLINE void column_sums_store(const double* HWY_RESTRICT sum, float* HWY_RESTRICT out, size_t kept, double inv) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> df;
    const size_t L = hn::Lanes(dd);
    // The same split as in column_sums_step, with box_output for the vectors and box_output_one
    // for the tail.
    const size_t whole = kept / L * L;
    const auto vinv = hn::Set(dd, inv);
    size_t k = 0;
    for (; k < whole; k += L) hn::StoreU(box_output(dd, hn::LoadU(dd, sum + k), vinv), df, out + k);
    for (; k < kept; ++k) out[k] = box_output_one(sum[k], inv);
}

// Walks down the rows with one running sum per column, so memory is read row by row and not column
// by column. A call handles at most 128 floats of each row; wider buffers need one call per block.
void BoxColumnsBlock(const float* HWY_RESTRICT src, float* HWY_RESTRICT dst, size_t stride, int64_t n, size_t lanes,
                     uint32_t r, double inv) {
    // The running sums of the block's columns (at most its 128 floats).
    HWY_ALIGN double sum[128];
    const size_t kept = std::min<size_t>(lanes, 128);
    std::fill_n(sum, kept, 0.0);
    // The rows entering the window, and those written, are a row apart in memory each, which
    // the hardware's prefetchers do not follow; each is asked for this many rows ahead.
    constexpr int64_t kRowsAhead = 12;
    // One request per 64 bytes, that is every 16 floats.
    constexpr size_t kLineFloats = 64 / sizeof(float);
    auto prefetch_row = [&](const float* row) {
        for (size_t k = 0; k < lanes; k += kLineFloats) hwy::Prefetch(row + k);
    };
    const int64_t first = std::min<int64_t>(n, int64_t(r) + 1);
    for (int64_t y = 0; y < first; ++y) column_sums_step(sum, src + size_t(y) * stride, kept, true);
    for (int64_t y = 0; y < n; ++y) {
        // This is the row that enters the window twelve turns from now: with r = 3 and y = 0 it is
        // row 16. The bound keeps the address inside the column.
        if (y + int64_t(r) + 1 + kRowsAhead < n) prefetch_row(src + size_t(y + r + 1 + kRowsAhead) * stride);
        if (y + kRowsAhead < n) prefetch_row(dst + size_t(y + kRowsAhead) * stride);
        column_sums_store(sum, dst + size_t(y) * stride, kept, inv);
        if (y + int64_t(r) + 1 < n) column_sums_step(sum, src + size_t(y + r + 1) * stride, kept, true);
        if (y >= int64_t(r)) column_sums_step(sum, src + size_t(y - r) * stride, kept, false);
    }
}

// The block's state lives in `sum`, so bands must run in order from y0 = 0, each starting where
// the last ended and with `sum` untouched between them. in_rows has to cover rows max(0, y0 − r)
// to min(n − 1, y1 + r): for r = 2 and band [4, 8) of a longer column, rows 7 to 10 enter and rows
// 2 to 5 leave.
void BoxColumnsBand(const float* const* in_rows, int64_t in_first, float* const* out_rows, size_t x0,
                    double* HWY_RESTRICT sum, int64_t y0, int64_t y1, int64_t n, size_t lanes, uint32_t r, double inv) {
    const size_t kept = std::min<size_t>(lanes, 128);
    auto in = [&](int64_t y) { return in_rows[y - in_first] + x0; };
    // Only the column's first band fills the sums. A later band finds them already slid to its row
    // y0 by the last turn of the band before.
    if (y0 == 0) {
        std::fill_n(sum, kept, 0.0);
        const int64_t first = std::min<int64_t>(n, int64_t(r) + 1);
        for (int64_t y = 0; y < first; ++y) column_sums_step(sum, in(y), kept, true);
    }
    for (int64_t y = y0; y < y1; ++y) {
        column_sums_store(sum, out_rows[y - y0] + x0, kept, inv);
        if (y + int64_t(r) + 1 < n) column_sums_step(sum, in(y + int64_t(r) + 1), kept, true);
        if (y >= int64_t(r)) column_sums_step(sum, in(y - int64_t(r)), kept, false);
    }
}

// One step of the tent's float column sums: the row's floats added or taken away.
HWY_INLINE void tent_sums_step(float* HWY_RESTRICT sum, const float* HWY_RESTRICT in, size_t kept, bool adding) {
    // Sums stay in float here, unlike the box passes, because the scalar tent pass rounds in float
    // at each step and the bits must agree.
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    size_t k = 0;
    for (; k + N <= kept; k += N) {
        const auto v = hn::LoadU(df, in + k);
        const auto s = hn::LoadU(df, sum + k);
        hn::StoreU(adding ? hn::Add(s, v) : hn::Sub(s, v), df, sum + k);
    }
    for (; k < kept; ++k) sum[k] = adding ? sum[k] + in[k] : sum[k] - in[k];
}

void TentBoxColumns(const float* HWY_RESTRICT in, size_t in_stride, float* HWY_RESTRICT out, size_t out_stride,
                    int64_t n, size_t lanes, int64_t lo, int64_t hi, float inv) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    HWY_ALIGN float sum[128];
    const size_t kept = std::min<size_t>(lanes, 128);
    std::fill_n(sum, kept, 0.f);
    // The window of row 0 is rows lo to hi, cut to those that exist. It may be empty at first, for
    // instance when hi is negative, and the sums then start at 0.
    for (int64_t j = std::max<int64_t>(lo, 0); j <= std::min<int64_t>(hi, n - 1); ++j)
        tent_sums_step(sum, in + size_t(j) * in_stride, kept, true);
    const auto vinv = hn::Set(df, inv);
    for (int64_t y = 0; y < n; ++y) {
        float* row = out + size_t(y) * out_stride;
        size_t k = 0;
        for (; k + N <= kept; k += N) hn::StoreU(hn::Mul(vinv, hn::LoadU(df, sum + k)), df, row + k);
        for (; k < kept; ++k) row[k] = inv * sum[k];
        // With lo = −1 and hi = 2, row 3 covers rows 2 to 5; row 6 enters and row 2 leaves, giving
        // 3 to 6 for row 4. Both indices are checked at both ends because lo and hi may lie on the
        // same side of 0: hi = −3 makes the entering row negative at first, lo = 2 makes the
        // leaving row run past the end.
        const int64_t enter = y + 1 + hi, leave = y + lo;
        if (enter >= 0 && enter < n) tent_sums_step(sum, in + size_t(enter) * in_stride, kept, true);
        if (leave >= 0 && leave < n) tent_sums_step(sum, in + size_t(leave) * in_stride, kept, false);
    }
}

// Taps are not clamped, so `first` and `end` must leave room on both sides. A 13-tap kernel at
// step 4 reads from in[j − 24] to in[j + 24] for output j.
void KernelRowInterior(const float* HWY_RESTRICT in, float* HWY_RESTRICT out, size_t first, size_t end,
                       const float* kernel, size_t len, size_t step) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    const int64_t centre = int64_t(len / 2), pitch = int64_t(step);
    size_t j = first;
    for (; j + N <= end; j += N) {
        auto acc = hn::Zero(df);
        for (size_t l = 0; l < len; ++l) {
            const float* p = in + int64_t(j) + (int64_t(l) - centre) * pitch;
            // Mul and Add must stay separate: a fused step rounds once where the scalar code
            // rounds twice, and the result would then differ between instruction sets.
            acc = hn::Add(acc, hn::Mul(hn::Set(df, kernel[l]), hn::LoadU(df, p)));
        }
        hn::StoreU(acc, df, out + j);
    }
    for (; j < end; ++j) {
        float acc = 0.f;
        for (size_t l = 0; l < len; ++l) acc += kernel[l] * in[int64_t(j) + (int64_t(l) - centre) * pitch];
        out[j] = acc;
    }
}

// std::round's bits: the fraction v − trunc(v) is exact, so comparing it decides as libm does
// (infinities and NaN pass through trunc unchanged).
HWY_INLINE hn::Vec<hn::ScalableTag<float>> round_half_away(hn::Vec<hn::ScalableTag<float>> v) {
    const hn::ScalableTag<float> df;
    const auto t = hn::Trunc(v);
    const auto up = hn::Add(t, hn::CopySign(hn::Set(df, 1.f), v));
    // For −2.5, t is −2 and the fraction is exactly one half, so −3 is taken. Adding 0.5 and
    // truncating would not do: the float just below 0.5 would reach 1, while here it stays 0.
    return hn::IfThenElse(hn::Ge(hn::Abs(hn::Sub(v, t)), hn::Set(df, 0.5f)), up, t);
}

void InterleaveFour(const float* const* rows, float* HWY_RESTRICT out, size_t n) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    size_t x = 0;
    // Each turn writes 4 · N floats, so the loop stops while a whole vector of pixels remains; the
    // scalar loop finishes the last n mod N pixels.
    for (; x + N <= n; x += N)
        hn::StoreInterleaved4(hn::LoadU(df, rows[0] + x), hn::LoadU(df, rows[1] + x), hn::LoadU(df, rows[2] + x),
                              hn::LoadU(df, rows[3] + x), df, out + 4 * x);
    for (; x < n; ++x)
        for (size_t j = 0; j < 4; ++j) out[4 * x + j] = rows[j][x];
}

void DeinterleaveFour(const float* HWY_RESTRICT in, float* const* rows, size_t n) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    size_t x = 0;
    for (; x + N <= n; x += N) {
        hn::Vec<decltype(df)> v0, v1, v2, v3;
        hn::LoadInterleaved4(df, in + 4 * x, v0, v1, v2, v3);
        hn::StoreU(v0, df, rows[0] + x);
        hn::StoreU(v1, df, rows[1] + x);
        hn::StoreU(v2, df, rows[2] + x);
        hn::StoreU(v3, df, rows[3] + x);
    }
    for (; x < n; ++x)
        for (size_t j = 0; j < 4; ++j) rows[j][x] = in[4 * x + j];
}

// 0.5 becomes 127.5, then 128, then 128 / 255. The last step is a true division, as in the tail,
// since multiplying by a rounded 1 / 255 could give other bits. Values are not clamped, so those
// outside 0 to 1 stay outside.
void RoundToLevels(float* HWY_RESTRICT values, size_t count) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    const auto scale = hn::Set(df, 255.f);
    size_t i = 0;
    for (; i + N <= count; i += N)
        hn::StoreU(hn::Div(round_half_away(hn::Mul(hn::LoadU(df, values + i), scale)), scale), df, values + i);
    for (; i < count; ++i) values[i] = std::round(values[i] * 255.f) / 255.f;
}

// Entries of `rows` may repeat, as they do at the buffer's edges, because the rows are only read.
// With len = 0 the output is all zeros.
void KernelColumnTaps(const float* const* rows, float* HWY_RESTRICT out, size_t floats, const float* kernel,
                      size_t len) {
    const hn::ScalableTag<float> df;
    const size_t N = hn::Lanes(df);
    size_t i = 0;
    for (; i + N <= floats; i += N) {
        auto acc = hn::Zero(df);
        for (size_t l = 0; l < len; ++l) acc = hn::Add(acc, hn::Mul(hn::Set(df, kernel[l]), hn::LoadU(df, rows[l] + i)));
        hn::StoreU(acc, df, out + i);
    }
    for (; i < floats; ++i) {
        float acc = 0.f;
        for (size_t l = 0; l < len; ++l) acc += kernel[l] * rows[l][i];
        out[i] = acc;
    }
}

void KernelColumnRow(const float* HWY_RESTRICT src, float* HWY_RESTRICT out, size_t stride, int64_t y,
                     int64_t height, const float* kernel, size_t len) {
    const int64_t centre = int64_t(len / 2);
    // Up to this many taps' rows are looked up on the stack.
    constexpr size_t kMaxRows = 64;
    const float* listed[kMaxRows] = {};
    // Stays empty, without a heap allocation, for kernels of up to 64 taps.
    std::vector<const float*> more(len > kMaxRows ? len : 0);
    const float** rows = len > kMaxRows ? more.data() : listed;
    // Clamping repeats the edge row: y = 1 with five taps asks for rows −1 to 3 and gets 0, 0, 1,
    // 2, 3. The height must be at least 1, as std::clamp needs its low bound not above its high
    // one.
    for (size_t l = 0; l < len; ++l)
        rows[l] = src + size_t(std::clamp<int64_t>(y - centre + int64_t(l), 0, height - 1)) * stride;
    KernelColumnTaps(rows, out, stride, kernel, len);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

// Each export builds a table of one function's per-target versions. The tables belong in this
// HWY_ONCE part, which is compiled a single time, after the versions for the targets have been
// declared.
HWY_EXPORT(BoxRowsRgba);
HWY_EXPORT(BoxColumnsBlock);
HWY_EXPORT(KernelRowInterior);
HWY_EXPORT(KernelColumnRow);
HWY_EXPORT(KernelColumnTaps);
HWY_EXPORT(BoxColumnsBand);
HWY_EXPORT(RoundToLevels);
HWY_EXPORT(InterleaveFour);
HWY_EXPORT(DeinterleaveFour);
HWY_EXPORT(TentBoxColumns);

void box_rows_rgba_kernel(const float* src, float* dst, size_t stride, size_t rows, int64_t pixels, uint32_t r,
                          double inv) {
    // Picks the entry for the best compiled target the running CPU supports. These plain wrappers
    // keep Highway's types and macros out of the header.
    HWY_DYNAMIC_DISPATCH(BoxRowsRgba)(src, dst, stride, rows, pixels, r, inv);
}

void box_columns_block_kernel(const float* src, float* dst, size_t stride, int64_t rows, size_t lanes, uint32_t r,
                              double inv) {
    HWY_DYNAMIC_DISPATCH(BoxColumnsBlock)(src, dst, stride, rows, lanes, r, inv);
}

void kernel_row_interior_kernel(const float* in, float* out, size_t first, size_t end, const float* kernel,
                                size_t len, size_t step) {
    HWY_DYNAMIC_DISPATCH(KernelRowInterior)(in, out, first, end, kernel, len, step);
}

void round_to_levels_kernel(float* values, size_t count) { HWY_DYNAMIC_DISPATCH(RoundToLevels)(values, count); }

void interleave_four_kernel(const float* const* rows, float* out, size_t n) {
    HWY_DYNAMIC_DISPATCH(InterleaveFour)(rows, out, n);
}

void deinterleave_four_kernel(const float* in, float* const* rows, size_t n) {
    HWY_DYNAMIC_DISPATCH(DeinterleaveFour)(in, rows, n);
}

void kernel_column_row_kernel(const float* src, float* out, size_t stride, int64_t y, int64_t height,
                              const float* kernel, size_t len) {
    HWY_DYNAMIC_DISPATCH(KernelColumnRow)(src, out, stride, y, height, kernel, len);
}

void kernel_column_taps_kernel(const float* const* rows, float* out, size_t floats, const float* kernel, size_t len) {
    HWY_DYNAMIC_DISPATCH(KernelColumnTaps)(rows, out, floats, kernel, len);
}

void box_columns_band_kernel(const float* const* in_rows, int64_t in_first, float* const* out_rows, size_t x0,
                             double* sums, int64_t y0, int64_t y1, int64_t rows, size_t lanes, uint32_t r,
                             double inv) {
    // y0, y1 and rows are all int64_t, so a swapped pair would still compile; `rows` is the whole
    // column's length, not the band's.
    HWY_DYNAMIC_DISPATCH(BoxColumnsBand)(in_rows, in_first, out_rows, x0, sums, y0, y1, rows, lanes, r, inv);
}

void tent_box_columns_kernel(const float* in, size_t in_stride, float* out, size_t out_stride, int64_t rows,
                             size_t lanes, int64_t lo, int64_t hi, float inv) {
    HWY_DYNAMIC_DISPATCH(TentBoxColumns)(in, in_stride, out, out_stride, rows, lanes, lo, hi, inv);
}

// A mask of all targets built into the program, not the one chosen on this CPU.
int64_t blur_rows_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
