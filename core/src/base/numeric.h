#pragma once
// Number conversions with defined results where a bare C++ cast would be undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane {

// Float to signed integer: saturates at the type's range, NaN gives 0.
template <class Int, class Float>
constexpr Int saturate_cast(Float v) {
    static_assert(std::numeric_limits<Int>::is_integer);
    if (v != v) return 0;
    if (v <= Float(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v >= Float(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return Int(v);
}

inline int32_t to_i32(float v) { return saturate_cast<int32_t>(double(v)); }
inline int32_t to_i32(double v) { return saturate_cast<int32_t>(v); }

// Rounding half away from zero (std::round's rule), as a float.
inline float round_half_away(float v) { return std::round(v); }
inline double round_half_away(double v) { return std::round(v); }

// Rounded to the nearest integer, half away from zero, saturating, NaN → 0.
inline int32_t round_to_i32(double v) { return saturate_cast<int32_t>(std::round(v)); }

// Floor division and its non-negative remainder, also for negative numerators.
constexpr int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Opacities, fills and effect opacities are used in steps of 1/255.
inline float quantize_opacity(float v) {
    float c = v != v ? 0.f : clamp01(v);
    return std::round(c * 255.f) / 255.f;
}

// Float to byte for previews and thumbnails: truncate(clamp(v, 0, 1) * 255 + 0.5).
inline uint8_t preview_byte(float v) {
    float c = v != v ? 0.f : clamp01(v);
    return uint8_t(c * 255.f + 0.5f);
}

// Float to byte elsewhere: clamp, scale, round half away from zero.
inline uint8_t to_byte(float v) {
    float c = v != v ? 0.f : clamp01(v);
    return uint8_t(std::round(c * 255.f));
}

}  // namespace orvane
