// The vector blend of rows shared by the mode families' kernel files (blend_rows_*_hwy.cpp):
// included once per instruction set by each of them. Every lane computes exactly what the
// per-pixel code computes: only Mul, Add, Sub, Div, Sqrt, Abs, Trunc and comparisons with
// selects, each in the order the scalar expression evaluates, so every target gives the same
// bits as blend_pixel_over. Only the tail of a row, shorter than a vector, goes through the
// per-pixel code itself.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pixels/blend/blend_8bit.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/blend/blend_row_families.h"
#include "pixels/blend/exact_8bit.h"
#include "pixels/blend/pixel_compositing.h"

// Once per target: Highway's include guard that flips with each pass of foreach_target.
#if defined(ORVANE_PIXELS_BLEND_ROWS_VECTOR_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ORVANE_PIXELS_BLEND_ROWS_VECTOR_INL_H_
#undef ORVANE_PIXELS_BLEND_ROWS_VECTOR_INL_H_
#else
#define ORVANE_PIXELS_BLEND_ROWS_VECTOR_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;
using MF = hn::Mask<DF>;

struct Rgb3 {
    VF r, g, b;
};

HWY_INLINE VF k(float v) { return hn::Set(DF(), v); }

HWY_INLINE Rgb3 select(MF where, const Rgb3& yes, const Rgb3& no) {
    return {hn::IfThenElse(where, yes.r, no.r), hn::IfThenElse(where, yes.g, no.g),
            hn::IfThenElse(where, yes.b, no.b)};
}

// std::min(a, b) and std::max(a, b): a unless b is strictly less (greater); a NaN b gives a.
HWY_INLINE VF min_of(VF a, VF b) { return hn::IfThenElse(hn::Lt(b, a), b, a); }
HWY_INLINE VF max_of(VF a, VF b) { return hn::IfThenElse(hn::Lt(a, b), b, a); }

HWY_INLINE VF clamp01(VF v) {
    return hn::IfThenElse(hn::Lt(v, k(0.f)), k(0.f), hn::IfThenElse(hn::Gt(v, k(1.f)), k(1.f), v));
}

// NaN counts as 0.
HWY_INLINE VF unit_weight(VF v) { return hn::IfThenElseZero(hn::Eq(v, v), clamp01(v)); }

// std::round: the fraction v − trunc(v) is exact, so the comparison decides as libm does.
HWY_INLINE VF round_half_away(VF v) {
    const VF t = hn::Trunc(v);
    const VF up = hn::Add(t, hn::CopySign(k(1.f), v));
    return hn::IfThenElse(hn::Ge(hn::Abs(hn::Sub(v, t)), k(0.5f)), up, t);
}

// The nearest level may round ties to even here: a tie lies half a level away and never
// counts as exact, whichever way it rounds, so the mask is that of rounding half away.
// `level` receives the nearest level: on the lanes found exact it is value_8bit(v) (an exact
// value is no tie, lies in 0 … 255 and is no NaN), so the integer paths need not round again.
// The level is clamped to 0 … 255 before the distance is taken: a level outside lies a whole
// level or more from its clamp, so one comparison also tells the range (NaN compares false,
// whatever Max and Min made of it). Adding zero makes a −0 level +0, as the integer is.
HWY_INLINE MF is_8bit_exact(VF v, VF& level) {
    const VF scaled = hn::Mul(k(255.f), v);
    const VF clamped = hn::Min(hn::Max(hn::Round(scaled), k(0.f)), k(255.f));
    level = hn::Add(clamped, hn::Zero(DF()));
    return hn::Lt(hn::Abs(hn::Sub(scaled, clamped)), k(0.001f));
}

HWY_INLINE MF is_8bit_exact(VF v) {
    VF level;
    return is_8bit_exact(v, level);
}

// Channel by channel, stopping where no lane is left exact (colours off the levels seldom
// pass the first); the levels of channels not checked are zero.
HWY_INLINE MF is_8bit_exact(const Rgb3& c, Rgb3& levels) {
    levels.g = levels.b = hn::Zero(DF());
    MF exact = is_8bit_exact(c.r, levels.r);
    if (hn::AllFalse(DF(), exact)) return exact;
    exact = hn::And(exact, is_8bit_exact(c.g, levels.g));
    if (hn::AllFalse(DF(), exact)) return exact;
    return hn::And(exact, is_8bit_exact(c.b, levels.b));
}

HWY_INLINE MF is_8bit_exact(const Rgb3& c) {
    Rgb3 levels;
    return is_8bit_exact(c, levels);
}

// float(value_8bit(v)) on the lanes whose results are kept: those of 8-bit exact colours
// and their blends, finite, no NaN and never as low as −0.5/255 (the formulas keep 0 … 1
// up to a rounding error), where value_8bit neither saturates nor rounds a negative value
// away from zero, so the truncation's fraction alone decides. Other lanes compute something
// and are dropped. Adding zero turns a −0 into the +0 the integer converts back to.
HWY_INLINE VF value_8bit(VF v) {
    const VF scaled = hn::Mul(k(255.f), v);
    const VF t = hn::Trunc(scaled);
    const VF rounded = hn::IfThenElse(hn::Ge(hn::Sub(scaled, t), k(0.5f)), hn::Add(t, k(1.f)), t);
    return hn::Add(rounded, hn::Zero(DF()));
}

// v8 / 255 by level_quotient (exact_8bit.h), without dividing: v8 is a whole number of
// magnitude at most kLevelQuotientLimit on every lane whose result is kept (a level, a luma,
// a level times a level difference).
HWY_INLINE VF level_of(VF v8) { return hn::Add(hn::Mul(v8, k(kInv255Hi)), hn::Mul(v8, k(kInv255Lo))); }

// The colour rounded to levels; `levels` receives value_8bit of each channel.
HWY_INLINE Rgb3 round_to_8bit(const Rgb3& c, Rgb3& levels) {
    levels = {value_8bit(c.r), value_8bit(c.g), value_8bit(c.b)};
    return {level_of(levels.r), level_of(levels.g), level_of(levels.b)};
}

HWY_INLINE Rgb3 round_to_8bit(const Rgb3& c) {
    Rgb3 levels;
    return round_to_8bit(c, levels);
}

// ---- pixels in and out of planes

// A vector's worth of RGBA pixels as four planes, lanes in the order the 128-bit blocks'
// transposes leave them: lane j of block b holds pixel j · (lanes / 4) + b. Every lane computes
// on its own, so only store_pixels (which undoes the order) and a coverage vector
// (coverage_in_pixel_order) need to know; this takes half the shuffles of keeping pixel order.
#if HWY_TARGET == HWY_SCALAR
HWY_INLINE void load_pixels(const float* HWY_RESTRICT p, VF& r, VF& g, VF& b, VF& a) {
    hn::LoadInterleaved4(DF(), p, r, g, b, a);
}
HWY_INLINE void store_pixels(VF r, VF g, VF b, VF a, float* HWY_RESTRICT p) {
    hn::StoreInterleaved4(r, g, b, a, DF(), p);
}
struct CoverageOrder {
    VF arrange(VF v) const { return v; }
    VF load(const float* HWY_RESTRICT c) const { return hn::LoadU(DF(), c); }
};
#else
HWY_INLINE void load_pixels(const float* HWY_RESTRICT p, VF& r, VF& g, VF& b, VF& a) {
    const DF df;
    const hn::Repartition<uint64_t, DF> d64;
    const size_t n = hn::Lanes(df);
    const VF q0 = hn::LoadU(df, p), q1 = hn::LoadU(df, p + n);
    const VF q2 = hn::LoadU(df, p + 2 * n), q3 = hn::LoadU(df, p + 3 * n);
    const auto rg01 = hn::BitCast(d64, hn::InterleaveLower(df, q0, q1));
    const auto rg23 = hn::BitCast(d64, hn::InterleaveLower(df, q2, q3));
    const auto ba01 = hn::BitCast(d64, hn::InterleaveUpper(df, q0, q1));
    const auto ba23 = hn::BitCast(d64, hn::InterleaveUpper(df, q2, q3));
    r = hn::BitCast(df, hn::InterleaveLower(d64, rg01, rg23));
    g = hn::BitCast(df, hn::InterleaveUpper(d64, rg01, rg23));
    b = hn::BitCast(df, hn::InterleaveLower(d64, ba01, ba23));
    a = hn::BitCast(df, hn::InterleaveUpper(d64, ba01, ba23));
}
HWY_INLINE void store_pixels(VF r, VF g, VF b, VF a, float* HWY_RESTRICT p) {
    const DF df;
    const hn::Repartition<uint64_t, DF> d64;
    const size_t n = hn::Lanes(df);
    const auto rg_low = hn::BitCast(d64, hn::InterleaveLower(df, r, g));
    const auto ba_low = hn::BitCast(d64, hn::InterleaveLower(df, b, a));
    const auto rg_high = hn::BitCast(d64, hn::InterleaveUpper(df, r, g));
    const auto ba_high = hn::BitCast(d64, hn::InterleaveUpper(df, b, a));
    hn::StoreU(hn::BitCast(df, hn::InterleaveLower(d64, rg_low, ba_low)), df, p);
    hn::StoreU(hn::BitCast(df, hn::InterleaveUpper(d64, rg_low, ba_low)), df, p + n);
    hn::StoreU(hn::BitCast(df, hn::InterleaveLower(d64, rg_high, ba_high)), df, p + 2 * n);
    hn::StoreU(hn::BitCast(df, hn::InterleaveUpper(d64, rg_high, ba_high)), df, p + 3 * n);
}
// Loads coverage values into the lanes of their pixels.
struct CoverageOrder {
    decltype(hn::SetTableIndices(DF(), static_cast<const int32_t*>(nullptr))) order;
    CoverageOrder() {
        const DF df;
        const size_t n = hn::Lanes(df), per_block = n / 4;
        alignas(64) int32_t index[64];
        for (size_t lane = 0; lane < n; ++lane) index[lane] = int32_t((lane % 4) * per_block + lane / 4);
        order = hn::SetTableIndices(df, index);
    }
    // Values in pixel order moved into their pixels' lanes.
    VF arrange(VF v) const { return hn::TableLookupLanes(v, order); }
    VF load(const float* HWY_RESTRICT c) const { return arrange(hn::LoadU(DF(), c)); }
};
#endif

// ---- the float per-channel formulas (blend_channel_float)

HWY_INLINE VF color_burn(VF d, VF c) {
    const VF q = hn::Div(hn::Sub(k(1.f), d), c);
    const VF v = hn::Sub(k(1.f), min_of(k(1.f), q));
    return hn::IfThenElse(hn::Ge(d, k(1.f)), k(1.f), hn::IfThenElse(hn::Le(c, k(0.f)), k(0.f), v));
}

HWY_INLINE VF color_dodge(VF d, VF c) {
    const VF v = min_of(k(1.f), hn::Div(d, hn::Sub(k(1.f), c)));
    return hn::IfThenElse(hn::Le(d, k(0.f)), k(0.f), hn::IfThenElse(hn::Ge(c, k(1.f)), k(1.f), v));
}

HWY_INLINE VF soft_light_lift(VF d) {
    const VF poly = hn::Mul(hn::Add(hn::Mul(hn::Sub(hn::Mul(k(16.f), d), k(12.f)), d), k(4.f)), d);
    return hn::IfThenElse(hn::Le(d, k(0.25f)), poly, hn::Sqrt(d));
}

template <BlendMode M>
HWY_INLINE VF channel_float(VF d, VF c) {
    const VF one = k(1.f), two = k(2.f), half = k(0.5f);
    if constexpr (M == BlendMode::Darken) return min_of(d, c);
    else if constexpr (M == BlendMode::Multiply) return hn::Mul(d, c);
    else if constexpr (M == BlendMode::ColorBurn) return color_burn(d, c);
    else if constexpr (M == BlendMode::LinearBurn) return clamp01(hn::Sub(hn::Add(d, c), one));
    else if constexpr (M == BlendMode::Lighten) return max_of(d, c);
    else if constexpr (M == BlendMode::Screen) return hn::Sub(hn::Add(d, c), hn::Mul(d, c));
    else if constexpr (M == BlendMode::ColorDodge) return color_dodge(d, c);
    else if constexpr (M == BlendMode::LinearDodge) return clamp01(hn::Add(d, c));
    else if constexpr (M == BlendMode::Overlay) {
        const VF e = hn::Sub(hn::Mul(two, d), one);
        return hn::IfThenElse(hn::Le(d, half), hn::Mul(d, hn::Mul(two, c)),
                              hn::Sub(hn::Add(c, e), hn::Mul(e, c)));
    } else if constexpr (M == BlendMode::SoftLight) {
        const VF low = hn::Sub(d, hn::Mul(hn::Sub(one, d), hn::Mul(hn::Sub(one, hn::Mul(two, c)), d)));
        const VF high = hn::Add(d, hn::Mul(hn::Sub(hn::Mul(two, c), one), hn::Sub(soft_light_lift(d), d)));
        return hn::IfThenElse(hn::Le(c, half), low, high);
    } else if constexpr (M == BlendMode::HardLight) {
        const VF e = hn::Sub(hn::Mul(two, c), one);
        return hn::IfThenElse(hn::Le(c, half), hn::Mul(hn::Mul(two, d), c),
                              hn::Sub(hn::Add(d, e), hn::Mul(e, d)));
    } else if constexpr (M == BlendMode::VividLight) {
        return hn::IfThenElse(hn::Le(c, half), color_burn(d, hn::Mul(two, c)),
                              color_dodge(d, hn::Mul(two, hn::Sub(c, half))));
    } else if constexpr (M == BlendMode::LinearLight) {
        return clamp01(hn::Sub(hn::Add(d, hn::Mul(two, c)), one));
    } else if constexpr (M == BlendMode::PinLight) {
        return hn::IfThenElse(hn::Le(c, half), min_of(d, hn::Mul(two, c)),
                              max_of(d, hn::Sub(hn::Mul(two, c), one)));
    } else if constexpr (M == BlendMode::HardMix) {
        return hn::IfThenElseZero(hn::Ge(hn::Add(d, c), one), one);
    } else if constexpr (M == BlendMode::Difference) return hn::Abs(hn::Sub(d, c));
    else if constexpr (M == BlendMode::Exclusion)
        return hn::Sub(hn::Add(d, c), hn::Mul(hn::Mul(two, d), c));
    else if constexpr (M == BlendMode::Subtract) return clamp01(hn::Sub(d, c));
    else if constexpr (M == BlendMode::Divide) {
        const VF v = min_of(one, hn::Div(d, c));
        return hn::IfThenElse(hn::Le(d, k(0.f)), k(0.f), hn::IfThenElse(hn::Le(c, k(0.f)), one, v));
    } else return c;
}

// ---- the integer forms (blend_channel_8bit), on whole numbers held in float lanes. Every
// intermediate stays below 2^24 in magnitude, so sums and products are exact, and a quotient
// of such numbers never rounds across a whole number: trunc(n / d) is C++'s n / d.

HWY_INLINE VF idiv(VF n, VF d) { return hn::Trunc(hn::Div(n, d)); }

HWY_INLINE VF color_burn_8(VF a, VF x) {
    const VF safe_x = hn::IfThenElse(hn::Eq(x, k(0.f)), k(1.f), x);
    const VF q = idiv(hn::Add(hn::Mul(hn::Sub(k(255.f), a), k(255.f)), idiv(x, k(2.f))), safe_x);
    const VF v = max_of(k(0.f), hn::Sub(k(255.f), q));
    return hn::IfThenElse(hn::Eq(a, k(255.f)), k(255.f), hn::IfThenElseZero(hn::Ne(x, k(0.f)), v));
}

HWY_INLINE VF color_dodge_8(VF a, VF x) {
    const VF e = hn::Sub(k(255.f), x);
    const VF safe_e = hn::IfThenElse(hn::Eq(e, k(0.f)), k(1.f), e);
    const VF v = min_of(k(255.f), idiv(hn::Add(hn::Mul(k(255.f), a), idiv(e, k(2.f))), safe_e));
    return hn::IfThenElse(hn::Eq(a, k(0.f)), k(0.f), hn::IfThenElse(hn::Eq(x, k(255.f)), k(255.f), v));
}

// round_half_away of values known to be positive (below 2^23): no sign to carry.
HWY_INLINE VF round_half_up_positive(VF v) {
    const VF t = hn::Trunc(v);
    return hn::IfThenElse(hn::Ge(hn::Sub(v, t), k(0.5f)), hn::Add(t, k(1.f)), t);
}

// soft_light_lifted_8bit of the levels a, computed rather than looked up: above 63 it is
// round(255·sqrt(a / 255)) = round(sqrt(255·a)), and the square root of a whole number never
// lies within 5e-4 of a half, far beyond the float's error; up to 63 it is the cubic's
// (16a³ − 3060a² + 260100a) / 65025 rounded, whose numerator is exact in a float and whose
// quotient lies at least 1/130050 from a half, beyond the division's error below 64. A test
// checks every level.
HWY_INLINE VF soft_light_lifted_8(VF a) {
    const VF root = round_half_up_positive(hn::Sqrt(hn::Mul(k(255.f), a)));
    const MF cubic_part = hn::Le(a, k(63.f));
    if (hn::AllFalse(DF(), cubic_part)) return root;
    const VF a2 = hn::Mul(a, a);
    const VF numerator = hn::Add(hn::Sub(hn::Mul(hn::Mul(k(16.f), a2), a), hn::Mul(k(3060.f), a2)), hn::Mul(k(260100.f), a));
    return hn::IfThenElse(cubic_part, round_half_up_positive(hn::Div(numerator, k(65025.f))), root);
}

HWY_INLINE VF soft_light_8(VF a, VF x) {
    const VF g = soft_light_lifted_8(a);
    const VF q = idiv(hn::Add(hn::Mul(hn::Mul(k(2.f), a), hn::Sub(k(255.f), a)), k(255.f)), k(510.f));
    const VF low = hn::Sub(a, idiv(hn::Add(hn::Mul(hn::Sub(k(510.f), hn::Mul(k(4.f), x)), q), k(255.f)), k(510.f)));
    const VF high = hn::Add(
        a, idiv(hn::Add(hn::Mul(hn::Sub(g, a), hn::Sub(hn::Mul(k(4.f), x), k(512.f))), k(255.f)), k(510.f)));
    return hn::IfThenElse(hn::Lt(x, k(128.f)), low, high);
}

HWY_INLINE VF hard_light_8(VF a, VF x) {
    const VF low = idiv(hn::Add(hn::Mul(hn::Mul(k(4.f), a), x), k(255.f)), k(510.f));
    const VF p = hn::Mul(hn::Sub(k(510.f), hn::Mul(k(2.f), a)), hn::Sub(k(511.f), hn::Mul(k(2.f), x)));
    const VF high = hn::Sub(k(255.f), idiv(hn::Add(p, k(255.f)), k(510.f)));
    return hn::IfThenElse(hn::Lt(x, k(128.f)), low, high);
}

HWY_INLINE VF burn_source_8(VF x) { return idiv(hn::Add(hn::Mul(k(510.f), x), k(128.f)), k(256.f)); }
HWY_INLINE VF dodge_source_8(VF x) { return idiv(hn::Sub(hn::Mul(k(510.f), x), k(65153.f)), k(254.f)); }

HWY_INLINE VF vivid_light_8(VF a, VF x) {
    const VF burn = color_burn_8(a, burn_source_8(x));
    const VF e = hn::Sub(k(255.f), dodge_source_8(x));
    const VF safe_e = hn::IfThenElse(hn::Le(e, k(0.f)), k(1.f), e);
    const VF dodge = min_of(k(255.f), idiv(hn::Add(hn::Mul(k(255.f), a), idiv(e, k(2.f))), safe_e));
    const VF high = hn::IfThenElse(hn::Eq(a, k(0.f)), k(0.f), hn::IfThenElse(hn::Eq(x, k(255.f)), k(255.f), dodge));
    return hn::IfThenElse(hn::Eq(x, k(0.f)), k(0.f), hn::IfThenElse(hn::Lt(x, k(128.f)), burn, high));
}

HWY_INLINE VF clamp_0_255(VF v) {
    return hn::IfThenElse(hn::Lt(v, k(0.f)), k(0.f), hn::IfThenElse(hn::Gt(v, k(255.f)), k(255.f), v));
}

template <BlendMode M>
constexpr bool kHas8bitForm = M == BlendMode::ColorBurn || M == BlendMode::ColorDodge ||
                              M == BlendMode::SoftLight || M == BlendMode::HardLight ||
                              M == BlendMode::VividLight || M == BlendMode::LinearLight ||
                              M == BlendMode::PinLight || M == BlendMode::HardMix ||
                              M == BlendMode::Exclusion;

template <BlendMode M>
HWY_INLINE VF channel_8bit(VF a, VF x) {
    if constexpr (M == BlendMode::ColorBurn) return color_burn_8(a, x);
    else if constexpr (M == BlendMode::ColorDodge) return color_dodge_8(a, x);
    else if constexpr (M == BlendMode::SoftLight) return soft_light_8(a, x);
    else if constexpr (M == BlendMode::HardLight) return hard_light_8(a, x);
    else if constexpr (M == BlendMode::VividLight) return vivid_light_8(a, x);
    else if constexpr (M == BlendMode::LinearLight)
        return clamp_0_255(hn::Sub(hn::Add(a, hn::Mul(k(2.f), x)), k(256.f)));
    else if constexpr (M == BlendMode::PinLight)
        return hn::IfThenElse(hn::Lt(x, k(128.f)), min_of(a, burn_source_8(x)), max_of(a, dodge_source_8(x)));
    else if constexpr (M == BlendMode::HardMix) {
        const VF sum = hn::Add(a, x);
        const MF full = hn::Or(hn::Gt(sum, k(255.f)), hn::And(hn::Eq(sum, k(255.f)), hn::Ge(a, k(128.f))));
        return hn::IfThenElseZero(full, k(255.f));
    } else {  // Exclusion
        const VF q = idiv(hn::Add(hn::Mul(hn::Mul(k(2.f), a), x), k(255.f)), k(510.f));
        return hn::Sub(hn::Add(a, x), hn::Mul(k(2.f), q));
    }
}

// Lightness with the weights 0.30, 0.59, 0.11 scaled to 32768, of exact 8-bit lanes given
// by their levels.
HWY_INLINE VF luma_8bit(MF exact, const Rgb3& levels) {
    const VF r = hn::IfThenElseZero(exact, levels.r);
    const VF g = hn::IfThenElseZero(exact, levels.g);
    const VF b = hn::IfThenElseZero(exact, levels.b);
    const VF sum = hn::Add(hn::Add(hn::Add(hn::Mul(k(9830.f), r), hn::Mul(k(19334.f), g)), hn::Mul(k(3604.f), b)),
                           k(16384.f));
    return hn::Floor(hn::Mul(sum, k(1.f / 32768.f)));
}

HWY_INLINE VF luma_float(const Rgb3& c) {
    return hn::Add(hn::Add(hn::Mul(k(0.299f), c.r), hn::Mul(k(0.587f), c.g)), hn::Mul(k(0.114f), c.b));
}

// ---- Hue, Saturation, Color and Luminosity (blend_nonseparable.cpp), lane by lane.

HWY_INLINE VF lum(const Rgb3& c) {
    return hn::Add(hn::Add(hn::Mul(k(0.3f), c.r), hn::Mul(k(0.59f), c.g)), hn::Mul(k(0.11f), c.b));
}
HWY_INLINE VF max3(const Rgb3& c) { return max_of(max_of(c.r, c.g), c.b); }
HWY_INLINE VF min3(const Rgb3& c) { return min_of(min_of(c.r, c.g), c.b); }
HWY_INLINE VF sat(const Rgb3& c) { return hn::Sub(max3(c), min3(c)); }
HWY_INLINE Rgb3 shifted(const Rgb3& c, VF delta) { return {hn::Add(c.r, delta), hn::Add(c.g, delta), hn::Add(c.b, delta)}; }

HWY_INLINE Rgb3 clip_around(Rgb3 c, VF centre, VF lowest, VF highest) {
    auto pull = [&](MF where, VF scale, VF span) {
        auto one_channel = [&](VF v) {
            return hn::IfThenElse(where, hn::Add(centre, hn::Div(hn::Mul(hn::Sub(v, centre), scale), span)), v);
        };
        c = {one_channel(c.r), one_channel(c.g), one_channel(c.b)};
    };
    const MF low = hn::Lt(lowest, k(0.f));
    if (!hn::AllFalse(DF(), low)) pull(low, centre, hn::Sub(centre, lowest));
    const MF high = hn::Gt(highest, k(1.f));
    if (!hn::AllFalse(DF(), high)) pull(high, hn::Sub(k(1.f), centre), hn::Sub(highest, centre));
    return c;
}

HWY_INLINE Rgb3 set_saturation(const Rgb3& c, VF s) {
    const VF hi = max3(c), lo = min3(c);
    const MF grey = hn::Not(hn::Gt(hi, lo));
    auto channel = [&](VF v) {
        const VF between = hn::Div(hn::Mul(hn::Sub(v, lo), s), hn::Sub(hi, lo));
        const VF out = hn::IfThenElse(hn::Eq(v, hi), s, hn::IfThenElseZero(hn::Ne(v, lo), between));
        return hn::IfThenElseZero(hn::Not(grey), out);
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

HWY_INLINE Rgb3 set_luminosity_float(const Rgb3& c, VF l) {
    const Rgb3 moved = shifted(c, hn::Sub(l, lum(c)));
    return clip_around(moved, lum(moved), min3(moved), max3(moved));
}

HWY_INLINE MF in_unit_range(VF v) { return hn::And(hn::Ge(v, k(0.f)), hn::Le(v, k(1.f))); }

HWY_INLINE Rgb3 set_luminosity_exact(MF exact, const Rgb3& c, const Rgb3& c_levels, VF l) {
    const VF current = level_of(luma_8bit(exact, c_levels));
    const Rgb3 moved = shifted(c, hn::Sub(l, current));
    const MF fits = hn::And(in_unit_range(moved.r), hn::And(in_unit_range(moved.g), in_unit_range(moved.b)));
    if (hn::AllTrue(DF(), fits)) return moved;
    Rgb3 out = clip_around(moved, l, min3(moved), max3(moved));
    const VF below = hn::Sub(l, k(0.000001f));
    const VF level = k(1.f / 255.f);
    auto raise = [&](VF v) { return hn::IfThenElse(hn::Lt(v, below), hn::Add(v, level), v); };
    out = {raise(out.r), raise(out.g), raise(out.b)};
    return {hn::IfThenElse(fits, moved.r, out.r), hn::IfThenElse(fits, moved.g, out.g),
            hn::IfThenElse(fits, moved.b, out.b)};
}

template <BlendMode M>
HWY_INLINE Rgb3 nonseparable_float(const Rgb3& d, const Rgb3& s) {
    if constexpr (M == BlendMode::Hue) return set_luminosity_float(set_saturation(s, sat(d)), lum(d));
    else if constexpr (M == BlendMode::Saturation) return set_luminosity_float(set_saturation(d, sat(s)), lum(d));
    else if constexpr (M == BlendMode::Color) return set_luminosity_float(s, lum(d));
    else return set_luminosity_float(d, lum(s));
}

// The integer forms, meaningful on the `exact` lanes only; d8 and s8 hold the colours'
// levels. A rounded colour's levels are those it was rounded to: value_8bit(n / 255) is n for
// every level n.
template <BlendMode M>
HWY_INLINE Rgb3 nonseparable_exact(MF exact, const Rgb3& d, const Rgb3& s, const Rgb3& d8, const Rgb3& s8) {
    const VF target_d = level_of(luma_8bit(exact, d8));
    Rgb3 levels;
    if constexpr (M == BlendMode::Hue) {
        const Rgb3 rounded = round_to_8bit(set_saturation(s, sat(d)), levels);
        return set_luminosity_exact(exact, rounded, levels, target_d);
    } else if constexpr (M == BlendMode::Saturation) {
        const Rgb3 rounded = round_to_8bit(set_saturation(d, sat(s)), levels);
        return set_luminosity_exact(exact, rounded, levels, target_d);
    } else if constexpr (M == BlendMode::Color) {
        return set_luminosity_exact(exact, s, s8, target_d);
    } else {
        return set_luminosity_exact(exact, d, d8, level_of(luma_8bit(exact, s8)));
    }
}

template <BlendMode M>
constexpr bool kIsNonseparable = M == BlendMode::Hue || M == BlendMode::Saturation || M == BlendMode::Color ||
                                 M == BlendMode::Luminosity;

// A blended colour and, where the mode makes it of the colours' levels alone (the source or
// the backdrop chosen as they are, or an integer form), the level of each channel on the
// colour-exact lanes: rounding it to 8 bits then needs no rounding, only level_of.
struct Blended {
    Rgb3 colour;
    Rgb3 levels;
    bool has_levels = false;
};

// A colour without levels (the levels field is never read then).
HWY_INLINE Blended without_levels(const Rgb3& colour) { return {colour, colour, false}; }

HWY_INLINE Rgb3 levels_to_colour(const Rgb3& levels) {
    return {level_of(levels.r), level_of(levels.g), level_of(levels.b)};
}

// round_to_8bit of the blended colour on the lanes of `where` (all colour-exact when the
// colour has levels), the colour itself elsewhere.
HWY_INLINE Rgb3 rounded_where(MF where, const Blended& b);

// The integer form's results of the three channels (whole numbers 0 … 255 on the exact lanes).
template <BlendMode M>
HWY_INLINE Rgb3 channel_8bit_levels(MF exact, const Rgb3& d8, const Rgb3& c8) {
    auto one = [&](VF dv, VF cv) { return channel_8bit<M>(hn::IfThenElseZero(exact, dv), hn::IfThenElseZero(exact, cv)); };
    return {one(d8.r, c8.r), one(d8.g, c8.g), one(d8.b, c8.b)};
}

// blend_mode_result for the modes with a vector form; `exact` marks lanes whose six colour
// channels are all 8-bit exact, d8 and s8 hold their levels (as is_8bit_exact gave them).
template <BlendMode M>
HWY_INLINE Blended blend_result(MF exact, const Rgb3& d, const Rgb3& s, const Rgb3& d8, const Rgb3& s8) {
    if constexpr (kIsNonseparable<M>) {
        const bool any_exact = !hn::AllFalse(DF(), exact);
        const bool all_exact = hn::AllTrue(DF(), exact);
        if (all_exact) return without_levels(nonseparable_exact<M>(exact, d, s, d8, s8));
        const Rgb3 f = nonseparable_float<M>(d, s);
        if (!any_exact) return without_levels(f);
        const Rgb3 e = nonseparable_exact<M>(exact, d, s, d8, s8);
        return without_levels(select(exact, e, f));
    } else if constexpr (M == BlendMode::DarkerColor || M == BlendMode::LighterColor) {
        const MF wins_exact = M == BlendMode::DarkerColor ? hn::Lt(luma_8bit(exact, s8), luma_8bit(exact, d8))
                                                          : hn::Gt(luma_8bit(exact, s8), luma_8bit(exact, d8));
        const MF wins_float = M == BlendMode::DarkerColor ? hn::Lt(luma_float(s), luma_float(d))
                                                          : hn::Gt(luma_float(s), luma_float(d));
        const MF wins = hn::Or(hn::And(exact, wins_exact), hn::AndNot(exact, wins_float));
        return {select(wins, s, d), select(wins, s8, d8), true};
    } else if constexpr (M == BlendMode::Darken || M == BlendMode::Lighten) {
        // min_of and max_of pick one of the two as it is; the levels follow the same pick.
        auto pick = [&](VF dv, VF cv, VF dl, VF cl) {
            const MF source = M == BlendMode::Darken ? hn::Lt(cv, dv) : hn::Lt(dv, cv);
            return std::array<VF, 2>{hn::IfThenElse(source, cv, dv), hn::IfThenElse(source, cl, dl)};
        };
        const auto r = pick(d.r, s.r, d8.r, s8.r), g = pick(d.g, s.g, d8.g, s8.g), b = pick(d.b, s.b, d8.b, s8.b);
        return {{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, true};
    } else if constexpr (kHas8bitForm<M>) {
        // Where every lane is exact, the float formula would only be thrown away.
        if (hn::AllTrue(DF(), exact)) {
            const Rgb3 levels = channel_8bit_levels<M>(exact, d8, s8);
            return {levels_to_colour(levels), levels, true};
        }
        Rgb3 out{channel_float<M>(d.r, s.r), channel_float<M>(d.g, s.g), channel_float<M>(d.b, s.b)};
        if (hn::AllFalse(DF(), exact)) return without_levels(out);
        const Rgb3 levels = channel_8bit_levels<M>(exact, d8, s8);
        return {select(exact, levels_to_colour(levels), out), levels, true};
    } else {
        const Rgb3 out{channel_float<M>(d.r, s.r), channel_float<M>(d.g, s.g), channel_float<M>(d.b, s.b)};
        // The plain family (Normal and the modes that compute as it does) gives the source
        // itself: channel_float's last branch.
        if constexpr (blend_row_family(M) == BlendRowFamily::Plain) return {out, s8, true};
        else return without_levels(out);
    }
}

HWY_INLINE Rgb3 rounded_where(MF where, const Blended& b) {
    return select(where, b.has_levels ? levels_to_colour(b.levels) : round_to_8bit(b.colour), b.colour);
}

// ---- the integer paths over a partly covered backdrop (pixel_compositing.cpp), on whole
// numbers in float lanes: every numerator stays below 2^24, so floor(n / d) is exact.

HWY_INLINE VF floor_div(VF n, VF d) { return hn::Floor(hn::Div(n, d)); }

// Normal: s8 the effective source alpha's level, ra the result alpha, d8 and c8 the colours'
// levels (value_8bit of each, as is_8bit_exact gave them).
// Every rounding here is of a positive value: the result alpha of a drawing source, the
// source's share of it (at most 1, as s ≤ ra), and a level moved toward another by that share
// plus a thousandth.
HWY_INLINE void normal_over_exact(VF s8, VF ra, const Rgb3& d8, const Rgb3& c8, Rgb3& out, VF& alpha) {
    const VF a8 = round_half_up_positive(hn::Mul(k(255.f), ra));
    const VF t = round_half_up_positive(hn::Div(hn::Mul(k(255.f), s8), a8));
    auto channel = [&](VF dv, VF cv) {
        const VF v = hn::Add(hn::Add(dv, level_of(hn::Mul(t, hn::Sub(cv, dv)))), k(0.001f));
        return level_of(round_half_up_positive(v));
    };
    out = {channel(d8.r, c8.r), channel(d8.g, c8.g), channel(d8.b, c8.b)};
    alpha = level_of(a8);
}

// Any other mode, with b the blended colour before rounding; s8 and da8 the alphas' levels.
HWY_INLINE void blend_over_exact(VF s8, VF d8, const Rgb3& dl, const Rgb3& cl, const Blended& b, Rgb3& out,
                                 VF& alpha) {
    const VF n = hn::Add(hn::Mul(hn::Sub(k(255.f), s8), d8), hn::Mul(k(255.f), s8));
    const VF a8 = floor_div(hn::Add(hn::Mul(k(2.f), n), k(255.f)), k(510.f));
    const VF q = floor_div(hn::Add(hn::Mul(hn::Sub(k(510.f), hn::Mul(k(2.f), d8)), s8), k(255.f)), k(510.f));
    const MF covered = hn::Ge(a8, k(1.f));
    const VF safe_a8 = hn::IfThenElse(covered, a8, k(1.f));
    const VF kk = hn::IfThenElseZero(covered, floor_div(hn::Add(safe_a8, hn::Mul(k(510.f), q)), hn::Mul(k(2.f), safe_a8)));
    auto channel = [&](VF dv, VF cv, VF bv) {
        const VF m = floor_div(
            hn::Add(hn::Add(hn::Mul(k(510.f), dv), hn::Mul(hn::Mul(k(2.f), s8), hn::Sub(bv, dv))), k(255.f)), k(510.f));
        const VF mixed = hn::Add(hn::Mul(k(255.f), m), hn::Mul(hn::Sub(cv, m), kk));
        const VF result = floor_div(hn::Add(hn::Mul(k(2.f), mixed), k(255.f)), k(510.f));
        return level_of(hn::IfThenElse(covered, result, m));
    };
    const Rgb3 bl = b.has_levels ? b.levels
                                 : Rgb3{value_8bit(b.colour.r), value_8bit(b.colour.g), value_8bit(b.colour.b)};
    out = {channel(dl.r, cl.r, bl.r), channel(dl.g, cl.g, bl.g), channel(dl.b, cl.b, bl.b)};
    alpha = level_of(a8);
}

// Where a row blended from another backdrop keeps what dst holds: the lanes not taken
// (take[i] == 0). All are taken without a take row.
struct TakenLanes {
    const int32_t* HWY_RESTRICT take;
    CoverageOrder order;
    MF at(size_t i) const {
        const hn::RebindToSigned<DF> di;
        if (!take) return hn::FirstN(DF(), hn::Lanes(DF()));
        const VF bits = order.load(reinterpret_cast<const float*>(take + i));
        return hn::RebindMask(DF(), hn::Ne(hn::BitCast(di, bits), hn::Zero(di)));
    }
};

// blend_pixel_over on one vector of pixels: backdrop bp, source (sr, sg, sb, sa), opacity in
// the pixels' lanes, into dp. In place (bp is dp) or without picks every lane is taken;
// otherwise the lanes not in `t` keep dp's values and the taken ones that do not draw get
// the backdrop's. It computes only the paths some lane takes: the integer path alone where
// every drawing lane takes it (8-bit layers over a partly covered backdrop), the float path
// alone where none does.
template <BlendMode M>
HWY_INLINE void over_vector(float* dp, const float* bp, bool in_place, bool picks, MF t, VF opacity, VF sr, VF sg,
                            VF sb, VF sa) {
    const DF df;
    const VF one = k(1.f);
    // What a lane that does not draw leaves: the backdrop where taken, else dst's own value
    // (the same in place).
    const auto keep = [&](VF& r, VF& g, VF& b, VF& a) {
        if (in_place || !picks || hn::AllTrue(df, t)) return;
        VF cr, cg, cb, ca;
        load_pixels(dp, cr, cg, cb, ca);
        r = hn::IfThenElse(t, r, cr), g = hn::IfThenElse(t, g, cg), b = hn::IfThenElse(t, b, cb);
        a = hn::IfThenElse(t, a, ca);
    };
    VF dr, dg, db, da;
    load_pixels(bp, dr, dg, db, da);
    const VF s = unit_weight(hn::Mul(opacity, sa));
    const MF draws = picks ? hn::And(hn::Gt(s, k(0.f)), t) : hn::Gt(s, k(0.f));
    if (hn::AllFalse(df, draws)) {
        // Nothing taken, or taken from dst itself: dst keeps its bits.
        if (in_place || (picks && hn::AllFalse(df, t))) return;
        VF kr = dr, kg = dg, kb = db, ka = da;
        keep(kr, kg, kb, ka);
        store_pixels(kr, kg, kb, ka, dp);
        return;
    }
    const MF empty = hn::Le(da, k(0.f));
    const Rgb3 d{dr, dg, db}, c{sr, sg, sb};
    // The source's levels first: where no source colour is exact, the backdrop's
    // check cannot matter.
    Rgb3 d8{k(0.f), k(0.f), k(0.f)}, c8;
    MF colours_exact = is_8bit_exact(c, c8);
    if (!hn::AllFalse(df, colours_exact)) colours_exact = hn::And(colours_exact, is_8bit_exact(d, d8));
    const MF partial = hn::And(hn::Lt(s, one), hn::Lt(da, one));
    // The alphas' own checks only where a lane could take the integer path at all.
    MF integer_path = hn::AndNot(empty, hn::And(hn::And(draws, partial), colours_exact));
    VF s8 = k(0.f), da8 = k(0.f);
    if (!hn::AllFalse(df, integer_path))
        integer_path = hn::And(integer_path, hn::And(is_8bit_exact(s, s8), is_8bit_exact(da, da8)));
    const bool any_integer = !hn::AllFalse(df, integer_path);
    const bool any_float = !hn::AllFalse(df, hn::AndNot(integer_path, draws));

    const Blended blended = blend_result<M>(colours_exact, d, c, d8, c8);
    Rgb3 out = d;
    VF out_a = da;
    if (any_float) {
        Rgb3 b = blended.colour;
        const MF rounds = hn::And(colours_exact, hn::Or(hn::Lt(s, one), hn::Lt(da, one)));
        if (!hn::AllFalse(df, rounds)) b = rounded_where(rounds, blended);
        const VF ra = hn::Add(s, hn::Mul(hn::Sub(one, s), da));
        const VF g = hn::Mul(hn::Sub(one, s), da);
        const VF tt = hn::Mul(hn::Sub(one, da), s);
        const VF u = hn::Mul(s, da);
        // Over an opaque backdrop the result alpha is exactly 1, and dividing by 1
        // changes no bit (the sum of products is never a signalling NaN), so the three
        // divisions of the common case are skipped.
        const bool whole_alpha = hn::AllTrue(df, hn::Eq(ra, one));
        auto mix = [&](VF dv, VF cv, VF bv) {
            const VF sum = hn::Add(hn::Add(hn::Mul(g, dv), hn::Mul(tt, cv)), hn::Mul(u, bv));
            return whole_alpha ? sum : hn::Div(sum, ra);
        };
        out = {hn::IfThenElse(empty, sr, mix(dr, sr, b.r)), hn::IfThenElse(empty, sg, mix(dg, sg, b.g)),
               hn::IfThenElse(empty, sb, mix(db, sb, b.b))};
        out_a = hn::IfThenElse(empty, s, ra);
    }
    if (any_integer) {
        Rgb3 e;
        VF ea;
        if constexpr (M == BlendMode::Normal) {
            normal_over_exact(s8, hn::Add(s, hn::Mul(hn::Sub(one, s), da)), d8, c8, e, ea);
        } else {
            blend_over_exact(s8, da8, d8, c8, blended, e, ea);
        }
        out = select(integer_path, e, out);
        out_a = hn::IfThenElse(integer_path, ea, out_a);
    }
    VF kr = dr, kg = dg, kb = db, ka = da;
    keep(kr, kg, kb, ka);
    store_pixels(hn::IfThenElse(draws, out.r, kr), hn::IfThenElse(draws, out.g, kg), hn::IfThenElse(draws, out.b, kb),
                 hn::IfThenElse(draws, out_a, ka), dp);
}

// blend_pixel_over on `count` pixels of backdrop `from` with opacity coverage[i] · factor
// (factor alone without coverage), into dst, in whole vectors (over_vector); the tail of the
// row goes pixel by pixel. From dst itself the row blends in place; from another row, the
// pixels not taken keep dst's values and the taken ones that do not draw get the backdrop's.
template <BlendMode M>
void over_row(float* dst, const float* from, const int32_t* take, const float* HWY_RESTRICT src,
              const float* HWY_RESTRICT coverage, size_t count, float factor) {
    const DF df;
    const size_t lanes = hn::Lanes(df);
    const CoverageOrder coverage_order;
    const bool in_place = from == dst;
    const TakenLanes taken{take, coverage_order};
    const bool picks = take != nullptr;
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VF sr, sg, sb, sa;
        load_pixels(src + 4 * i, sr, sg, sb, sa);
        const VF opacity = coverage ? hn::Mul(coverage_order.load(coverage + i), k(factor)) : k(factor);
        const MF t = picks ? taken.at(i) : hn::FirstN(df, lanes);
        over_vector<M>(dst + 4 * i, from + 4 * i, in_place, picks, t, opacity, sr, sg, sb, sa);
    }
    for (; i < count; ++i) {
        if (take && !take[i]) continue;
        float* dp = dst + 4 * i;
        const float* bp = from + 4 * i;
        const float* sp = src + 4 * i;
        Rgba p{bp[0], bp[1], bp[2], bp[3]};
        blend_pixel_over(p, Rgba{sp[0], sp[1], sp[2], sp[3]}, M, coverage ? coverage[i] * factor : factor);
        dp[0] = p.r, dp[1] = p.g, dp[2] = p.b, dp[3] = p.a;
    }
}

// blend_pixel_with_coverage on `count` pixels with weight = factor.
template <BlendMode M>
void masked_row(float* HWY_RESTRICT dst, const float* HWY_RESTRICT src, size_t count, float factor) {
    const DF df;
    const size_t lanes = hn::Lanes(df);
    const VF one = k(1.f);
    size_t i = 0;
    {
        for (; i + lanes <= count; i += lanes) {
            float* dp = dst + 4 * i;
            VF dr, dg, db, da, sr, sg, sb, sa;
            load_pixels(dp, dr, dg, db, da);
            load_pixels(src + 4 * i, sr, sg, sb, sa);
            const VF x = unit_weight(hn::Mul(k(factor), sa));
            const MF draws = hn::AndNot(hn::Le(da, k(0.f)), hn::Gt(x, k(0.f)));
            if (hn::AllFalse(df, draws)) continue;
            const Rgb3 d{dr, dg, db}, c{sr, sg, sb};
            Rgb3 d8{k(0.f), k(0.f), k(0.f)}, c8;
            MF colours_exact = is_8bit_exact(c, c8);
            if (!hn::AllFalse(df, colours_exact)) colours_exact = hn::And(colours_exact, is_8bit_exact(d, d8));
            const Blended blended = blend_result<M>(colours_exact, d, c, d8, c8);
            Rgb3 b = blended.colour;
            const MF rounds = hn::And(colours_exact, hn::Lt(x, one));
            if (!hn::AllFalse(df, rounds)) b = rounded_where(rounds, blended);
            const VF keep = hn::Sub(one, x);
            auto mix = [&](VF dv, VF bv) { return hn::Add(hn::Mul(keep, dv), hn::Mul(x, bv)); };
            store_pixels(hn::IfThenElse(draws, mix(dr, b.r), dr), hn::IfThenElse(draws, mix(dg, b.g), dg),
                         hn::IfThenElse(draws, mix(db, b.b), db), da, dp);
        }
    }
    for (; i < count; ++i) {
        float* dp = dst + 4 * i;
        const float* sp = src + 4 * i;
        Rgba p{dp[0], dp[1], dp[2], dp[3]};
        blend_pixel_with_coverage(p, Rgba{sp[0], sp[1], sp[2], sp[3]}, M, factor);
        dp[0] = p.r, dp[1] = p.g, dp[2] = p.b, dp[3] = p.a;
    }
}

// The mode is chosen here, once per call, and every pixel of the row runs its instantiation;
// only the modes of family F are instantiated, so each family's file compiles its own.
template <BlendRowFamily F, template <BlendMode> class Kernel, class... Args>
void with_mode_of_family(BlendMode mode, Args... args) {
    switch (mode) {
#define ORVANE_BLEND_CASE(name)                                                   \
    case BlendMode::name:                                                         \
        if constexpr (blend_row_family(BlendMode::name) == F) return Kernel<BlendMode::name>::run(args...); \
        else return;
        ORVANE_BLEND_CASE(Normal)
        ORVANE_BLEND_CASE(PassThrough)
        ORVANE_BLEND_CASE(Dissolve)
        ORVANE_BLEND_CASE(Darken)
        ORVANE_BLEND_CASE(Multiply)
        ORVANE_BLEND_CASE(ColorBurn)
        ORVANE_BLEND_CASE(LinearBurn)
        ORVANE_BLEND_CASE(DarkerColor)
        ORVANE_BLEND_CASE(Lighten)
        ORVANE_BLEND_CASE(Screen)
        ORVANE_BLEND_CASE(ColorDodge)
        ORVANE_BLEND_CASE(LinearDodge)
        ORVANE_BLEND_CASE(LighterColor)
        ORVANE_BLEND_CASE(Overlay)
        ORVANE_BLEND_CASE(SoftLight)
        ORVANE_BLEND_CASE(HardLight)
        ORVANE_BLEND_CASE(VividLight)
        ORVANE_BLEND_CASE(LinearLight)
        ORVANE_BLEND_CASE(PinLight)
        ORVANE_BLEND_CASE(HardMix)
        ORVANE_BLEND_CASE(Difference)
        ORVANE_BLEND_CASE(Exclusion)
        ORVANE_BLEND_CASE(Subtract)
        ORVANE_BLEND_CASE(Divide)
        ORVANE_BLEND_CASE(Hue)
        ORVANE_BLEND_CASE(Saturation)
        ORVANE_BLEND_CASE(Color)
        ORVANE_BLEND_CASE(Luminosity)
#undef ORVANE_BLEND_CASE
    }
    // Codes beyond the 28 compute as the per-pixel code does for them (the plain family).
    if constexpr (F == BlendRowFamily::Plain) return Kernel<BlendMode(255)>::run(args...);
}

template <BlendMode M>
struct OverRow {
    static void run(float* dst, const float* from, const int32_t* take, const float* src, const float* coverage,
                    size_t count, float factor) {
        over_row<M>(dst, from, take, src, coverage, count, factor);
    }
};

template <BlendMode M>
struct MaskedRow {
    static void run(float* dst, const float* src, size_t count, float factor) {
        masked_row<M>(dst, src, count, factor);
    }
};

template <BlendRowFamily F>
void family_over_row(float* dst, const float* from, const int32_t* take, const float* src, const float* coverage,
                     size_t count, BlendMode mode, float factor) {
    with_mode_of_family<F, OverRow>(mode, dst, from, take, src, coverage, count, factor);
}

template <BlendRowFamily F>
void family_masked_row(float* dst, const float* src, size_t count, BlendMode mode, float factor) {
    with_mode_of_family<F, MaskedRow>(mode, dst, src, count, factor);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#endif  // ORVANE_PIXELS_BLEND_ROWS_VECTOR_INL_H_ toggle

// What each family's file holds around the shared code: its per-target entry points in its own
// namespace `ns`, and (once, after the targets) their export and the family's kernel record.
#define ORVANE_BLEND_FAMILY_TARGET_CODE(ns, family)                                                      \
    namespace orvane::ns::HWY_NAMESPACE {                                                                \
    void Over(float* dst, const float* from, const int32_t* take, const float* src, const float* coverage, \
              size_t count, BlendMode mode, float factor) {                                              \
        ::orvane::HWY_NAMESPACE::family_over_row<BlendRowFamily::family>(dst, from, take, src, coverage, \
                                                                        count, mode, factor);           \
    }                                                                                                    \
    void Masked(float* dst, const float* src, size_t count, BlendMode mode, float factor) {              \
        ::orvane::HWY_NAMESPACE::family_masked_row<BlendRowFamily::family>(dst, src, count, mode, factor); \
    }                                                                                                    \
    }

#define ORVANE_BLEND_FAMILY_EXPORTS(ns, record)                                                          \
    namespace orvane::ns {                                                                               \
    HWY_EXPORT(Over);                                                                                    \
    HWY_EXPORT(Masked);                                                                                  \
    static void over(float* dst, const float* from, const int32_t* take, const float* src,               \
                     const float* coverage, size_t count, BlendMode mode, float factor) {                \
        HWY_DYNAMIC_DISPATCH(Over)(dst, from, take, src, coverage, count, mode, factor);                 \
    }                                                                                                    \
    static void masked(float* dst, const float* src, size_t count, BlendMode mode, float factor) {       \
        HWY_DYNAMIC_DISPATCH(Masked)(dst, src, count, mode, factor);                                     \
    }                                                                                                    \
    }                                                                                                    \
    namespace orvane {                                                                                   \
    const BlendRowFamilyKernels record{&ns::over, &ns::masked};                                   \
    }
