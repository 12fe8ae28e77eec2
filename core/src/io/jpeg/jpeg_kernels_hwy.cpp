// The vector form of the codec kernels in jpeg_kernels.h, compiled once per instruction set
// and chosen at run time. Every lane computes exactly what the scalar set computes: only
// Mul, Add, Sub, Div, Floor, Trunc, Abs and comparisons with selects, each in the order the
// scalar expression evaluates, so every target gives the same bytes; the colour
// conversion's red and blue are integer sums shown equal to the scalar floats for every
// input (see RgbPacker). Row tails go through the scalar kernels themselves.
//
// The transforms skip coefficient rows and columns that hold only zeros, as the scalar
// transform skips zero coefficients: a sum that starts at +0 never becomes −0, so adding
// a ±0 product leaves every partial sum, and so every sample, unchanged.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "io/jpeg/jpeg_kernels_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/jpeg/jpeg_fdct.h"
#include "io/jpeg/jpeg_idct.h"
#include "io/jpeg/jpeg_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Block rows of eight floats, in one vector or several.
using D8 = hn::CappedTag<float, 8>;
using DF = hn::ScalableTag<float>;

template <class D>
HWY_INLINE hn::Vec<D> clamp_to(D d, hn::Vec<D> v, float lo, float hi) {
    // std::clamp and the decoder's selects: lo when below, hi when above, else v itself.
    return hn::IfThenElse(hn::Lt(v, hn::Set(d, lo)), hn::Set(d, lo),
                          hn::IfThenElse(hn::Lt(hn::Set(d, hi), v), hn::Set(d, hi), v));
}

// std::round: the fraction v − trunc(v) is exact, so the comparison decides as libm does.
template <class D>
HWY_INLINE hn::Vec<D> round_half_away(D d, hn::Vec<D> v) {
    const auto t = hn::Trunc(v);
    const auto up = hn::Add(t, hn::CopySign(hn::Set(d, 1.f), v));
    return hn::IfThenElse(hn::Ge(hn::Abs(hn::Sub(v, t)), hn::Set(d, 0.5f)), up, t);
}

template <class D>
HWY_INLINE hn::Vec<D> load_bytes(D d, const uint8_t* p) {
    const hn::Rebind<int32_t, D> di;
    const hn::Rebind<uint8_t, D> du8;
    return hn::ConvertTo(d, hn::PromoteTo(di, hn::LoadU(du8, p)));
}

// floor(v + offset) limited to 0 … 255 (the selects of clamp_to, as no value is NaN), as
// bytes: the level plus 2^23 holds it in its low mantissa bits exactly, so the low byte of
// each lane is the sample.
template <class D>
HWY_INLINE hn::Vec<hn::Rebind<uint8_t, D>> levels_to_bytes(D d, hn::Vec<D> v, float offset) {
    const hn::Rebind<uint32_t, D> du;
    const hn::Rebind<uint8_t, D> du8;
    const auto level = hn::Min(hn::Max(hn::Floor(hn::Add(v, hn::Set(d, offset))), hn::Zero(d)), hn::Set(d, 255.f));
    return hn::TruncateTo(du8, hn::BitCast(du, hn::Add(level, hn::Set(d, 8388608.f))));
}

// The sample of a block whose only coefficient is the DC one (or none): every basis value
// of frequency 0 is the same, so both passes give every sample the same sums.
HWY_INLINE uint8_t flat_block_sample(int32_t dc, float c00) {
    const float column = 0.f + c00 * float(dc);
    float v = std::floor((0.f + column * c00) + 128.5f);
    v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
    return uint8_t(v);
}

// Which rows (bit v) and columns (bit u) of a block hold a non-zero coefficient.
HWY_INLINE void nonzero_rows_and_columns(const int16_t* q, uint32_t& rows, uint32_t& cols) {
#if HWY_TARGET != HWY_SCALAR
    // One row per 128-bit vector; their OR gives the columns.
    const hn::FixedTag<int16_t, 8> d16;
    const auto zero = hn::Zero(d16);
    auto any = zero;
    uint32_t r = 0;
#pragma GCC unroll 8
    for (size_t v = 0; v < 8; ++v) {
        const auto row = hn::LoadU(d16, q + v * 8);
        any = hn::Or(any, row);
        r |= uint32_t(!hn::AllTrue(d16, hn::Eq(row, zero))) << v;
    }
    uint8_t bits[8] = {};
    hn::StoreMaskBits(d16, hn::Ne(any, zero), bits);
    rows = r;
    cols = bits[0];
#else
    // Each row read as two 64-bit words, their OR over the rows giving the columns.
    uint64_t column_words[2] = {0, 0};
    uint32_t r = 0;
    for (size_t v = 0; v < 8; ++v) {
        uint64_t words[2];
        std::memcpy(words, q + v * 8, sizeof words);
        column_words[0] |= words[0];
        column_words[1] |= words[1];
        if ((words[0] | words[1]) != 0) r |= 1u << v;
    }
    // The same bytes in the same order whatever the byte order of the words.
    int16_t columns[8];
    std::memcpy(columns, column_words, sizeof columns);
    uint32_t c = 0;
    for (size_t u = 0; u < 8; ++u)
        if (columns[u] != 0) c |= 1u << u;
    rows = r;
    cols = c;
#endif
}

// The rows of a block named in `rows` set to zero.
HWY_INLINE void clear_rows(int16_t* q, uint32_t rows) {
    for (uint32_t m = rows; m != 0; m &= m - 1) std::memset(q + std::countr_zero(m) * 8, 0, 8 * sizeof(int16_t));
}

// The transform of idct_blocks; with kClear (Coefficient then int16_t), every block's
// non-zero rows are set back to zero once the transform has read them, so that a
// block's other rows, zeros already, are never written.
template <bool kClear, class Coefficient>
HWY_INLINE void idct_blocks(Coefficient* coefficients, size_t count, const uint16_t* quant, uint8_t* dst,
                            size_t stride) {
    const D8 d;
    const size_t n = hn::Lanes(d);
    const hn::Rebind<int32_t, D8> di;
    const hn::Rebind<int16_t, D8> d16;
    const hn::Rebind<uint16_t, D8> du16;
    const hn::Rebind<uint8_t, D8> du8;
    const auto& c = idct_basis_table();
    HWY_ALIGN float f[64];
    HWY_ALIGN float t[64];
    // The dequantised coefficients as floats: the float product of the coefficient and the
    // divisor, both exact as floats, is the integer product (|product| < 2^31) rounded to a
    // float, as its conversion rounds it. The divisors are made floats at the first block
    // that needs them.
    HWY_ALIGN float divisors[64];
    bool have_divisors = false;
    auto dequantised = [&](const int16_t* q, size_t at) {
        if (!have_divisors) {
            for (size_t i = 0; i < 64; i += n)
                hn::Store(hn::ConvertTo(d, hn::PromoteTo(di, hn::LoadU(du16, quant + i))), d, divisors + i);
            have_divisors = true;
        }
        return hn::Mul(hn::ConvertTo(d, hn::PromoteTo(di, hn::LoadU(d16, q + at))), hn::Load(d, divisors + at));
    };
    auto cleared = [&](Coefficient* q, uint32_t rows) {
        if constexpr (kClear) clear_rows(q, rows);
    };
    for (size_t b = 0; b < count; ++b) {
        Coefficient* q = coefficients + 64 * b;
        uint8_t* out = dst + 8 * b;
        uint32_t rows = 0, cols = 0;
        nonzero_rows_and_columns(q, rows, cols);
        // Blocks with one row or one column of coefficients, most of them, take the sums
        // that differ only: the frequency-0 basis values are all equal, so the samples are
        // the same down each column (only row 0 used) or along each line (only column 0
        // used). The sums keep their terms and their order; zero terms are left out, which
        // changes no sum (see above).
        if ((rows & ~1u) == 0 && (cols & ~1u) == 0) {
            const uint8_t s = flat_block_sample(int32_t(q[0]) * int32_t(quant[0]), c[0][0]);
            cleared(q, rows);
            for (size_t y = 0; y < 8; ++y) std::memset(out + y * stride, s, 8);
            continue;
        }
        if (rows == 1) {
            for (size_t j = 0; j < 8; j += n)
                hn::Store(hn::Add(hn::Zero(d), hn::Mul(hn::Set(d, c[0][0]), dequantised(q, j))), d, t + j);
            cleared(q, rows);
            for (size_t j = 0; j < 8; j += n) {
                auto acc = hn::Zero(d);
                for (uint32_t m = cols; m != 0; m &= m - 1) {
                    const size_t u = size_t(std::countr_zero(m));
                    acc = hn::Add(acc, hn::Mul(hn::Set(d, t[u]), hn::LoadU(d, c[u].data() + j)));
                }
                hn::StoreU(levels_to_bytes(d, acc, 128.5f), du8, out + j);
            }
            for (size_t y = 1; y < 8; ++y) std::memcpy(out + y * stride, out, 8);
            continue;
        }
        if (cols == 1) {
            HWY_ALIGN uint8_t line[8];
            for (size_t j = 0; j < 8; j += n) {
                auto acc = hn::Zero(d);
                for (uint32_t m = rows; m != 0; m &= m - 1) {
                    const size_t v = size_t(std::countr_zero(m));
                    acc = hn::Add(acc, hn::Mul(hn::LoadU(d, c[v].data() + j),
                                               hn::Set(d, float(int32_t(q[v * 8]) * int32_t(quant[v * 8])))));
                }
                const auto sample = hn::Add(hn::Zero(d), hn::Mul(acc, hn::Set(d, c[0][0])));
                hn::StoreU(levels_to_bytes(d, sample, 128.5f), du8, line + j);
            }
            cleared(q, rows);
            for (size_t y = 0; y < 8; ++y) std::memset(out + y * stride, line[y], 8);
            continue;
        }
        for (uint32_t m = rows; m != 0; m &= m - 1) {
            const size_t v = size_t(std::countr_zero(m));
            for (size_t j = 0; j < 8; j += n) hn::Store(dequantised(q, v * 8 + j), d, f + v * 8 + j);
        }
        cleared(q, rows);
        // Vertical pass, lanes across the columns: t[y][u] = Σ_v c[v][y] · f[v][u], the rows
        // v taken in turn (lowest first, as the set bits of the mask come: no branch per
        // row); the loops over the eight lines are unrolled, so that each line's sum stays
        // in a register.
        for (size_t j = 0; j < 8; j += n) {
            hn::Vec<D8> acc[8];
#pragma GCC unroll 8
            for (size_t y = 0; y < 8; ++y) acc[y] = hn::Zero(d);
            for (uint32_t m = rows; m != 0; m &= m - 1) {
                const size_t v = size_t(std::countr_zero(m));
                const auto row = hn::Load(d, f + v * 8 + j);
#pragma GCC unroll 8
                for (size_t y = 0; y < 8; ++y) acc[y] = hn::Add(acc[y], hn::Mul(hn::Set(d, c[v][y]), row));
            }
#pragma GCC unroll 8
            for (size_t y = 0; y < 8; ++y) hn::Store(acc[y], d, t + y * 8 + j);
        }
        // Horizontal pass, lanes across the samples of a line: Σ_u t[y][u] · c[u][x].
        for (size_t j = 0; j < 8; j += n) {
            hn::Vec<D8> acc[8];
#pragma GCC unroll 8
            for (size_t y = 0; y < 8; ++y) acc[y] = hn::Zero(d);
            for (uint32_t m = cols; m != 0; m &= m - 1) {
                const size_t u = size_t(std::countr_zero(m));
                const auto basis = hn::LoadU(d, c[u].data() + j);
#pragma GCC unroll 8
                for (size_t y = 0; y < 8; ++y) acc[y] = hn::Add(acc[y], hn::Mul(hn::Set(d, t[y * 8 + u]), basis));
            }
#pragma GCC unroll 8
            for (size_t y = 0; y < 8; ++y) hn::StoreU(levels_to_bytes(d, acc[y], 128.5f), du8, out + y * stride + j);
        }
    }
}

void IdctBlocks(const int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    idct_blocks<false>(coefficients, count, quant, dst, stride);
}

void IdctBlocksClearing(int16_t* coefficients, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    idct_blocks<true>(coefficients, count, quant, dst, stride);
}

void DoubleRow(const uint8_t* in, size_t width, uint8_t* out) {
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> half;
    const hn::Repartition<uint8_t, decltype(d16)> d8;
    const size_t n = hn::Lanes(d16);
    // Each 16-bit lane holds the sample in both bytes, whatever the byte order.
    for (; x + 2 * n <= width; x += 2 * n) {
        const auto v = hn::PromoteTo(d16, hn::LoadU(half, in + x / 2));
        hn::StoreU(hn::BitCast(d8, hn::Or(v, hn::ShiftLeft<8>(v))), d8, out + x);
    }
#endif
    for (; x < width; ++x) out[x] = in[x / 2];
}

#if HWY_TARGET != HWY_SCALAR
// Pixels x … x + 7 (four per 128-bit block) of a line from its luma and the chroma terms
// of those pixels: each lane's levels give its pixel as the three low bytes of one word,
// and a byte shuffle per block packs four pixels into 12 bytes. A block's 16-byte store
// runs 4 bytes into the next pixels, so the callers stop 2 pixels before the end of the
// row.
//
// Red and blue are integer sums: the scalar level floor(y + 1.402 Cr' + 0.5) (and the
// same of 1.772 Cb'), its products and sums rounded to floats as written, equals y plus an
// offset that depends on the chroma sample alone, limited to 0 … 255, for every one of
// the 256 × 256 luma and chroma values; the offsets are (Cr' · 5743 + 2034) >> 12 and
// (Cb' · 3629 + 1031) >> 11 (the kernel test checks every combination against the scalar
// kernel). Green, whose two rounded products meet at ties that no such offset follows,
// keeps the scalar float arithmetic.
struct RgbPacker {
    D8 d;
    hn::Rebind<int32_t, D8> di;
    hn::Rebind<uint32_t, D8> du32;
    hn::Repartition<uint8_t, decltype(du32)> dbytes;
    hn::Vec<decltype(dbytes)> pack;

    RgbPacker() {
        alignas(16) static constexpr uint8_t kPack[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 15, 15, 15};
        pack = hn::LoadDup128(dbytes, kPack);
    }
    hn::Vec<decltype(di)> red_offset(hn::Vec<decltype(di)> cr) const {
        const auto centred = hn::Sub(cr, hn::Set(di, 128));
        return hn::ShiftRight<12>(hn::Add(hn::Mul(centred, hn::Set(di, 5743)), hn::Set(di, 2034)));
    }
    hn::Vec<decltype(di)> blue_offset(hn::Vec<decltype(di)> cb) const {
        const auto centred = hn::Sub(cb, hn::Set(di, 128));
        return hn::ShiftRight<11>(hn::Add(hn::Mul(centred, hn::Set(di, 3629)), hn::Set(di, 1031)));
    }
    hn::Vec<decltype(du32)> limited(hn::Vec<decltype(di)> v) const {
        return hn::BitCast(du32, hn::Min(hn::Max(v, hn::Zero(di)), hn::Set(di, 255)));
    }
    // floor(v + 0.5) limited to 0 … 255, in the low byte of each word (the level plus 2^23
    // holds it in its low mantissa bits exactly); the bits above are the exponent's, which
    // a shift by 8 or more moves out of the word.
    hn::Vec<decltype(du32)> level_low_byte(hn::Vec<D8> v) const {
        const auto level = hn::Min(hn::Max(hn::Floor(hn::Add(v, hn::Set(d, 0.5f))), hn::Zero(d)), hn::Set(d, 255.f));
        return hn::BitCast(du32, hn::Add(level, hn::Set(d, 8388608.f)));
    }
    // green = y − 0.344136 Cb' − 0.714136 Cr' in floats; red and blue from their offsets.
    void put(hn::Vec<decltype(di)> y, hn::Vec<decltype(di)> red, hn::Vec<decltype(di)> blue, hn::Vec<D8> g_cb,
             hn::Vec<D8> g_cr, uint8_t* out) const {
        const auto green = hn::Sub(hn::Sub(hn::ConvertTo(d, y), g_cb), g_cr);
        const auto pixel = hn::Or(hn::Or(limited(hn::Add(y, red)), hn::ShiftLeft<8>(level_low_byte(green))),
                                  hn::ShiftLeft<16>(limited(hn::Add(y, blue))));
        const auto packed = hn::TableLookupBytes(hn::BitCast(dbytes, pixel), pack);
        using DBytes = hn::Repartition<uint8_t, hn::Rebind<uint32_t, D8>>;
        if constexpr (hn::MaxLanes(DBytes()) == 32) {
            const hn::Half<DBytes> d128;
            hn::StoreU(hn::LowerHalf(d128, packed), d128, out);
            hn::StoreU(hn::UpperHalf(d128, packed), d128, out + 12);
        } else {
            hn::StoreU(packed, dbytes, out);
        }
    }
};

template <class D>
HWY_INLINE hn::Vec<hn::Rebind<int32_t, D>> load_ints(D, const uint8_t* p) {
    const hn::Rebind<int32_t, D> di;
    const hn::Rebind<uint8_t, D> du8;
    return hn::PromoteTo(di, hn::LoadU(du8, p));
}
#endif

void YcbcrToRgb(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, size_t width, uint8_t* rgb) {
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    const RgbPacker packer;
    const D8 d;
    const size_t n = hn::Lanes(d);
    const auto centre = hn::Set(d, 128.f);
    for (; x + n + 2 <= width; x += n) {
        const auto cb_i = load_ints(d, cb + x), cr_i = load_ints(d, cr + x);
        const auto b = hn::Sub(hn::ConvertTo(d, cb_i), centre);
        const auto r = hn::Sub(hn::ConvertTo(d, cr_i), centre);
        packer.put(load_ints(d, y + x), packer.red_offset(cr_i), packer.blue_offset(cb_i),
                   hn::Mul(hn::Set(d, 0.344136f), b), hn::Mul(hn::Set(d, 0.714136f), r), rgb + 3 * x);
    }
#endif
    if (x < width) jpeg_scalar_kernels().ycbcr_to_rgb(y + x, cb + x, cr + x, width - x, rgb + 3 * x);
}

void YcbcrPairToRgb(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, size_t width,
                    bool doubled, uint8_t* rgb0, uint8_t* rgb1) {
    size_t x = 0;
#if HWY_TARGET != HWY_SCALAR
    const RgbPacker packer;
    const D8 d;
    const hn::Rebind<int32_t, D8> di;
    const hn::Rebind<uint8_t, D8> du8;
    const hn::Half<decltype(du8)> dhalf;
    const size_t n = hn::Lanes(d);  // even: x / 2 below is exact
    const auto centre = hn::Set(d, 128.f);
    // The chroma samples of pixels x … x + n − 1, each repeated for two pixels when doubled.
    auto chroma = [&](const uint8_t* c) {
        if (!doubled) return load_ints(d, c + x);
        const auto half = hn::ZeroExtendVector(du8, hn::LoadU(dhalf, c + x / 2));
        return hn::PromoteTo(di, hn::InterleaveLower(du8, half, half));
    };
    for (; x + n + 2 <= width; x += n) {
        const auto cb_i = chroma(cb), cr_i = chroma(cr);
        const auto red = packer.red_offset(cr_i), blue = packer.blue_offset(cb_i);
        const auto g_cb = hn::Mul(hn::Set(d, 0.344136f), hn::Sub(hn::ConvertTo(d, cb_i), centre));
        const auto g_cr = hn::Mul(hn::Set(d, 0.714136f), hn::Sub(hn::ConvertTo(d, cr_i), centre));
        packer.put(load_ints(d, y0 + x), red, blue, g_cb, g_cr, rgb0 + 3 * x);
        if (y1) packer.put(load_ints(d, y1 + x), red, blue, g_cb, g_cr, rgb1 + 3 * x);
    }
#endif
    if (x < width) {
        const size_t c = doubled ? x / 2 : x;
        jpeg_scalar_kernels().ycbcr_pair_to_rgb(y0 + x, y1 ? y1 + x : nullptr, cb + c, cr + c, width - x, doubled,
                                                rgb0 + 3 * x, rgb1 ? rgb1 + 3 * x : nullptr);
    }
}

void WeighRow(const uint8_t* rgb, size_t width, const float* w, bool round, float* out) {
    const DF d;
    const hn::Rebind<int32_t, DF> di;
    const hn::Rebind<uint8_t, DF> du8;
    const size_t n = hn::Lanes(d);
    const auto w0 = hn::Set(d, w[0]), w1 = hn::Set(d, w[1]), w2 = hn::Set(d, w[2]), w3 = hn::Set(d, w[3]);
    size_t x = 0;
    for (; x + n <= width; x += n) {
        hn::Vec<decltype(du8)> r8, g8, b8;
        hn::LoadInterleaved3(du8, rgb + 3 * x, r8, g8, b8);
        const auto r = hn::ConvertTo(d, hn::PromoteTo(di, r8));
        const auto g = hn::ConvertTo(d, hn::PromoteTo(di, g8));
        const auto b = hn::ConvertTo(d, hn::PromoteTo(di, b8));
        auto v = hn::Add(hn::Add(hn::Add(hn::Mul(w0, r), hn::Mul(w1, g)), hn::Mul(w2, b)), w3);
        if (round) v = clamp_to(d, round_half_away(d, v), 0.f, 255.f);
        hn::StoreU(v, d, out + x);
    }
    if (x < width) jpeg_scalar_kernels().weigh_row(rgb + 3 * x, width - x, w, round, out + x);
}

void ShiftRow(const float* in, size_t width, float* out) {
    const DF d;
    const size_t n = hn::Lanes(d);
    size_t x = 0;
    for (; x + n <= width; x += n) hn::StoreU(hn::Sub(hn::LoadU(d, in + x), hn::Set(d, 128.f)), d, out + x);
    if (x < width) jpeg_scalar_kernels().shift_row(in + x, width - x, out + x);
}

void BoxRow(const float* row0, const float* row1, size_t width, float* out) {
    const DF d;
    const size_t n = hn::Lanes(d);
    size_t x = 0;
    for (; x + n <= width; x += n) {
        hn::Vec<DF> a, b, c, e;
        hn::LoadInterleaved2(d, row0 + 2 * x, a, b);
        hn::LoadInterleaved2(d, row1 + 2 * x, c, e);
        const auto sum = hn::Add(hn::Add(hn::Add(hn::Add(hn::Zero(d), a), b), c), e);
        const auto s = hn::Add(hn::Div(sum, hn::Set(d, 4.f)), hn::Set(d, 0.25f));
        hn::StoreU(hn::Sub(s, hn::Set(d, 128.f)), d, out + x);
    }
    if (x < width) jpeg_scalar_kernels().box_row(row0 + 2 * x, row1 + 2 * x, width - x, out + x);
}

// The transposed int16 block `t` (t[l][k] = F[k][l]) in natural order.
HWY_INLINE void store_transposed_block(const int16_t* t, int16_t* out) {
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<int16_t, 8> d16;
    const hn::Repartition<int32_t, decltype(d16)> d32;
    const hn::Repartition<int64_t, decltype(d16)> d64;
    hn::Vec<decltype(d16)> r[8];
    for (size_t l = 0; l < 8; ++l) r[l] = hn::LoadU(d16, t + 8 * l);
    hn::Vec<decltype(d32)> a[8], b[8];
    for (size_t i = 0; i < 4; ++i) {
        a[2 * i] = hn::BitCast(d32, hn::InterleaveLower(d16, r[2 * i], r[2 * i + 1]));
        a[2 * i + 1] = hn::BitCast(d32, hn::InterleaveUpper(d16, r[2 * i], r[2 * i + 1]));
    }
    for (size_t h = 0; h < 2; ++h)
        for (size_t i = 0; i < 2; ++i) {
            b[4 * h + 2 * i] = hn::InterleaveLower(d32, a[4 * h + i], a[4 * h + i + 2]);
            b[4 * h + 2 * i + 1] = hn::InterleaveUpper(d32, a[4 * h + i], a[4 * h + i + 2]);
        }
    // b[0 … 3] hold rows 0 … 3 of columns (0 1), (2 3), (4 5), (6 7); b[4 … 7] rows 4 … 7.
    for (size_t c = 0; c < 4; ++c) {
        const auto lo = hn::BitCast(d64, b[c]), hi = hn::BitCast(d64, b[4 + c]);
        hn::StoreU(hn::BitCast(d16, hn::InterleaveLower(d64, lo, hi)), d16, out + 8 * (2 * c));
        hn::StoreU(hn::BitCast(d16, hn::InterleaveUpper(d64, lo, hi)), d16, out + 8 * (2 * c + 1));
    }
#else
    for (size_t l = 0; l < 8; ++l)
        for (size_t k = 0; k < 8; ++k) out[k * 8 + l] = t[l * 8 + k];
#endif
}

// Coefficient row l (m_l the matrix's row l) from the first pass's columns u, quantised:
// Σ_j u_j · m_l[j] in order, divided by the row's divisors and rounded half away, limited to
// the row's lower limits … 1023, zero where the sum lies inside the dead zone.
template <class D>
HWY_INLINE hn::Vec<D> quantised_row(D d, const hn::Vec<D> (&u)[8], const std::array<float, 8>& m_l, const float* divisor,
                                    const float* dead_zone, const float* lowest) {
    auto f = hn::Zero(d);
#pragma GCC unroll 8
    for (size_t j = 0; j < 8; ++j) f = hn::Add(f, hn::Mul(u[j], hn::Set(d, m_l[j])));
    auto level = round_half_away(d, hn::Div(f, hn::Load(d, divisor)));
    level = hn::IfThenElse(hn::Lt(level, hn::Load(d, lowest)), hn::Load(d, lowest),
                           hn::IfThenElse(hn::Lt(hn::Set(d, 1023.f), level), hn::Set(d, 1023.f), level));
    return hn::IfThenZeroElse(hn::Gt(hn::Load(d, dead_zone), hn::Abs(f)), level);
}

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// Neighbouring blocks two at a time, one in each half of a 16-lane vector: each half's
// lanes run across k as in FdctBlocks' loop, with the same products and sums in the same
// order, so each block gets that loop's coefficients, and the second pass and the
// quantisation take half the instructions. `tables` are FdctBlocks' per-coefficient rows
// (mc, divisor, dead zone, lower limit, eight floats each). Returns the blocks done.
size_t FdctBlockPairs(const float* samples, size_t stride, size_t count, const float* const (&tables)[4],
                      std::array<int16_t, 64>* out) {
    const hn::FixedTag<float, 16> d;
    const hn::Rebind<int32_t, decltype(d)> di;
    const hn::Rebind<int16_t, decltype(d)> d16;
    const hn::Half<decltype(d16)> d8;
    const auto& m = jpeg_fdct_matrix();
    // Each row of eight repeated for the second block.
    HWY_ALIGN float twice[4][128];
    for (size_t t = 0; t < 4; ++t)
        for (size_t r = 0; r < 8; ++r)
            for (size_t lane = 0; lane < 16; ++lane) twice[t][r * 16 + lane] = tables[t][r * 8 + lane % 8];
    const float *mc = twice[0], *divisor = twice[1], *dead_zone = twice[2], *lowest = twice[3];
    // Sample j of a row of both blocks: lane j of the sixteen loaded for the first half,
    // lane 8 + j for the second.
    HWY_ALIGN int32_t picks[8][16];
    for (size_t j = 0; j < 8; ++j)
        for (size_t lane = 0; lane < 16; ++lane) picks[j][lane] = int32_t(lane < 8 ? j : 8 + j);
    HWY_ALIGN int16_t first[64], second[64];
    size_t b = 0;
    for (; b + 2 <= count; b += 2) {
        const float* x = samples + 8 * b;
        hn::Vec<decltype(d)> rows[8], u[8];
#pragma GCC unroll 8
        for (size_t i = 0; i < 8; ++i) rows[i] = hn::LoadU(d, x + i * stride);
#pragma GCC unroll 8
        for (size_t j = 0; j < 8; ++j) {
            const auto pick = hn::SetTableIndices(d, picks[j]);
            auto acc = hn::Zero(d);
#pragma GCC unroll 8
            for (size_t i = 0; i < 8; ++i)
                acc = hn::Add(acc, hn::Mul(hn::Load(d, mc + i * 16), hn::TableLookupLanes(rows[i], pick)));
            u[j] = acc;
        }
#pragma GCC unroll 8
        for (size_t l = 0; l < 8; ++l) {
            const size_t i = l * 16;
            const auto level = quantised_row(d, u, m[l], divisor + i, dead_zone + i, lowest + i);
            const auto q = hn::DemoteTo(d16, hn::ConvertTo(di, level));
            hn::Store(hn::LowerHalf(d8, q), d8, first + l * 8);
            hn::Store(hn::UpperHalf(d8, q), d8, second + l * 8);
        }
        store_transposed_block(first, out[b].data());
        store_transposed_block(second, out[b + 1].data());
    }
    return b;
}
#endif

void FdctBlocks(const float* samples, size_t stride, size_t count, const JpegQuantTables& tables,
                std::array<int16_t, 64>* out) {
    const D8 d;
    const size_t n = hn::Lanes(d);
    const hn::Rebind<int32_t, D8> di;
    const hn::Rebind<int16_t, D8> d16;
    const auto& m = jpeg_fdct_matrix();
    // Lanes run across k, the row of the coefficient, in both passes: column j of the first
    // pass's rows is U_j[k] = Σ_i m[k][i] · x[i][j] (a column of the matrix times a
    // sample), and G_l[k] = Σ_j U_j[k] · m[l][j] is coefficient F[k][l]; each sum in the
    // order of the per-sample form, each product the same. mc[i][k] = m[k][i]; per
    // coefficient, transposed: divisor, half the dead zone (none for DC) and lower limit.
    HWY_ALIGN float mc[64], divisor[64], dead_zone[64], lowest[64];
    for (size_t r = 0; r < 8; ++r)
        for (size_t c = 0; c < 8; ++c) {
            const size_t natural = c * 8 + r, at = r * 8 + c;
            mc[at] = m[c][r];
            divisor[at] = float(tables.divisor[natural]);
            dead_zone[at] = natural == 0 ? -1.f : float(tables.dead_zone[natural]) * 0.5f;
            lowest[at] = natural == 0 ? -1024.f : -1023.f;
        }
    size_t b = 0;
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    const float* const rows_of[4] = {mc, divisor, dead_zone, lowest};
    b = FdctBlockPairs(samples, stride, count, rows_of, out);
#endif
    HWY_ALIGN int16_t transposed[64];
    for (; b < count; ++b) {
        const float* x = samples + 8 * b;
        for (size_t k0 = 0; k0 < 8; k0 += n) {
            // Unrolled, so that the columns stay in registers.
            hn::Vec<D8> u[8];
#pragma GCC unroll 8
            for (size_t j = 0; j < 8; ++j) {
                auto acc = hn::Zero(d);
#pragma GCC unroll 8
                for (size_t i = 0; i < 8; ++i)
                    acc = hn::Add(acc, hn::Mul(hn::Load(d, mc + i * 8 + k0), hn::Set(d, x[i * stride + j])));
                u[j] = acc;
            }
#pragma GCC unroll 8
            for (size_t l = 0; l < 8; ++l) {
                const size_t i = l * 8 + k0;
                const auto level = quantised_row(d, u, m[l], divisor + i, dead_zone + i, lowest + i);
                hn::StoreU(hn::DemoteTo(d16, hn::ConvertTo(di, level)), d16, transposed + i);
            }
        }
        store_transposed_block(transposed, out[b].data());
    }
}

int64_t KernelsTarget() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvane {

HWY_EXPORT(IdctBlocks);
HWY_EXPORT(IdctBlocksClearing);
HWY_EXPORT(DoubleRow);
HWY_EXPORT(YcbcrToRgb);
HWY_EXPORT(YcbcrPairToRgb);
HWY_EXPORT(WeighRow);
HWY_EXPORT(ShiftRow);
HWY_EXPORT(BoxRow);
HWY_EXPORT(FdctBlocks);
HWY_EXPORT(KernelsTarget);

namespace {

void idct_blocks(const int16_t* c, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    HWY_DYNAMIC_DISPATCH(IdctBlocks)(c, count, quant, dst, stride);
}
void idct_blocks_clearing(int16_t* c, size_t count, const uint16_t* quant, uint8_t* dst, size_t stride) {
    HWY_DYNAMIC_DISPATCH(IdctBlocksClearing)(c, count, quant, dst, stride);
}
void double_row(const uint8_t* in, size_t width, uint8_t* out) { HWY_DYNAMIC_DISPATCH(DoubleRow)(in, width, out); }
void ycbcr_to_rgb(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, size_t width, uint8_t* rgb) {
    HWY_DYNAMIC_DISPATCH(YcbcrToRgb)(y, cb, cr, width, rgb);
}
void ycbcr_pair_to_rgb(const uint8_t* y0, const uint8_t* y1, const uint8_t* cb, const uint8_t* cr, size_t width,
                       bool doubled, uint8_t* rgb0, uint8_t* rgb1) {
    HWY_DYNAMIC_DISPATCH(YcbcrPairToRgb)(y0, y1, cb, cr, width, doubled, rgb0, rgb1);
}
void weigh_row(const uint8_t* rgb, size_t width, const float* w, bool round, float* out) {
    HWY_DYNAMIC_DISPATCH(WeighRow)(rgb, width, w, round, out);
}
void shift_row(const float* in, size_t width, float* out) { HWY_DYNAMIC_DISPATCH(ShiftRow)(in, width, out); }
void box_row(const float* row0, const float* row1, size_t width, float* out) {
    HWY_DYNAMIC_DISPATCH(BoxRow)(row0, row1, width, out);
}
void fdct_blocks(const float* samples, size_t stride, size_t count, const JpegQuantTables& tables,
                 std::array<int16_t, 64>* out) {
    HWY_DYNAMIC_DISPATCH(FdctBlocks)(samples, stride, count, tables, out);
}

}  // namespace

const JpegKernels& jpeg_vector_kernels() {
    static const JpegKernels k{idct_blocks, idct_blocks_clearing, double_row, ycbcr_to_rgb, ycbcr_pair_to_rgb,
                               weigh_row, shift_row, box_row, fdct_blocks};
    return k;
}

int64_t jpeg_kernels_vector_target() { return HWY_DYNAMIC_DISPATCH(KernelsTarget)(); }

int64_t jpeg_kernels_compiled_targets() { return HWY_TARGETS; }

}  // namespace orvane
#endif
