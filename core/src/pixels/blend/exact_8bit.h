#pragma once
// Telling values that came from 8-bit data (whole multiples of 1/255 in 0 … 1) and the
// integer forms the exact blending paths work on.
#include <cmath>
#include <cstdint>

#include "base/numeric.h"
#include "pixels/rgb.h"

namespace orvane {

// std::round's bits for every float, without the libm call the 8-bit checks would make per
// channel: below 2^23 the fraction |v| − trunc|v| is exact; from there on every float is
// whole, and NaN and infinities pass through.
inline float round_half_away_inline(float v) {
    const float a = std::fabs(v);
    if (!(a < 8388608.f)) return v;
    const float t = float(int32_t(a));
    return std::copysign(a - t >= 0.5f ? t + 1.f : t, v);
}

// True when v is within 0.001/255 of one of the 256 levels 0/255 … 255/255 (float arithmetic).
// Values outside 0 … 1, NaN and infinities are never 8-bit exact.
inline bool is_8bit_exact(float v) {
    const float scaled = 255.f * v;
    const float level = round_half_away_inline(scaled);
    return std::fabs(scaled - level) < 0.001f && level >= 0.f && level <= 255.f;
}

inline bool is_8bit_exact(const Rgb& c) {
    return is_8bit_exact(c.r) && is_8bit_exact(c.g) && is_8bit_exact(c.b);
}

// round(255·v) as an integer; NaN gives 0, values beyond the integer range saturate. The
// rounded float converts as the double it equals would.
inline int32_t value_8bit(float v) { return saturate_cast<int32_t>(round_half_away_inline(255.f * v)); }

// The colour rounded to 8-bit levels and scaled back to 0 … 1.
inline Rgb round_to_8bit(const Rgb& c) {
    return {float(value_8bit(c.r)) / 255.f, float(value_8bit(c.g)) / 255.f,
            float(value_8bit(c.b)) / 255.f};
}

// float(v8) / 255 for whole numbers v8 with |v8| ≤ kLevelQuotientLimit, as two products and a
// sum: hi is 1/255 cut to its leading nine bits, so v8 · hi is exact and the one rounding of
// the sum lands on the quotient's own float (a test checks every such number). The vector
// kernels use it instead of a division.
inline constexpr float kInv255Hi = 0.0039215087890625f;  // 2^-8 + 2^-16
inline constexpr float kInv255Lo = float(1.0 / 255.0 - double(kInv255Hi));
inline constexpr float kLevelQuotientLimit = 65280.f;
inline float level_quotient(float v8) { return v8 * kInv255Hi + v8 * kInv255Lo; }

// Lightness of an 8-bit colour with the weights 0.30, 0.59, 0.11 scaled to 32768.
constexpr int32_t luma_8bit(int32_t r8, int32_t g8, int32_t b8) {
    return (9830 * r8 + 19334 * g8 + 3604 * b8 + 16384) >> 15;
}

inline int32_t luma_8bit(const Rgb& c) {
    return luma_8bit(value_8bit(c.r), value_8bit(c.g), value_8bit(c.b));
}

}  // namespace orvane
