#pragma once
// The row kernels of one dab: the plain round tip's coverage along a row of pixels before
// the stroke's flow (the antialiased disc of radius R with its smoothstep falloff outside
// the hard core Rh, turned by the dab's angle and squeezed by its roundness), and the
// stroke's coverage that a row of tip values raises. The vector forms give the bits of the
// per-pixel forms on every instruction set (Mul, Add, Sub, Div, Sqrt and selects only), so
// the stamper may take either.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace orvane {

// What every pixel of one dab's round tip shares.
struct RoundTip {
    float x = 0.f;  // the dab's centre
    float y = 0.f;
    float R = 0.f;   // tip radius
    float Rh = 0.f;  // radius of the hard core
    float cos_t = 1.f;
    float sin_t = 0.f;
    float rho = 1.f;  // roundness
};

// The tip's value at distance d from the centre (in the tip's own squeezed frame).
inline float round_tip_value(const RoundTip& t, float d) {
    float c = (t.R - d) + 0.5f;
    c = c < 0.f ? 0.f : (c > 1.f ? 1.f : c);
    if (t.Rh < t.R && d > t.Rh) {
        float s = (d - t.Rh) / (t.R - t.Rh);
        s = s < 0.f ? 0.f : (s > 1.f ? 1.f : s);
        c *= 1.f - s * s * (3.f - 2.f * s);
    }
    return 1.f < c ? 1.f : c;
}

// Pixel (i, j)'s centre in the tip's own frame: turned by the angle, squeezed by the
// roundness.
inline std::array<float, 2> round_tip_point(const RoundTip& t, int32_t i, int32_t j) {
    const float u = float(i) + 0.5f - t.x, v = float(j) + 0.5f - t.y;
    return {u * t.cos_t + v * t.sin_t, (v * t.cos_t - u * t.sin_t) / t.rho};
}

inline float round_tip_distance(const std::array<float, 2>& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1]); }

// The pixels [i0 + lo, i0 + hi) of row j, within the given [lo, hi), that the tip may
// touch: a pixel farther than R + 1.5 from the centre has value 0 (squeezing only moves a
// pixel away in the tip's frame). False when the row holds none of them.
bool round_tip_row_reach(const RoundTip& t, int32_t i0, int32_t j, size_t& lo, size_t& hi);

// Whether the vector rows may stand for the per-pixel form: every input finite (a NaN
// takes a different path through the vector clamps). Inline: every dab asks.
inline bool round_tip_is_finite(const RoundTip& t) {
    bool finite = true;
    for (const float v : {t.x, t.y, t.R, t.Rh, t.cos_t, t.sin_t, t.rho, t.R - t.Rh}) finite &= std::isfinite(v);
    return finite;
}

// out[k] = round_tip_value at pixel (i0 + k, j) for k < count. Values at or below zero mean
// untouched (their sign is not pinned).
void round_tip_coverage_row(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out);
void round_tip_coverage_row_scalar(const RoundTip& t, int32_t i0, int32_t j, size_t count, float* out);

// The stroke's coverage m of `count` pixels raised by the tip values c (at or below zero:
// untouched): where 1 − (1 − m)(1 − c·flow) exceeds m, m becomes it, alpha is it times the
// opacity times the selection's weight (`sel`, null for none) and grew is −1; elsewhere m
// stays, alpha is 0 and grew is 0. Returns how many grew.
size_t grow_stroke_coverage_row(const float* c, float* m, const float* sel, float flow, float opacity, size_t count,
                                float* alpha, int32_t* grew);
size_t grow_stroke_coverage_row_scalar(const float* c, float* m, const float* sel, float flow, float opacity,
                                       size_t count, float* alpha, int32_t* grew);

// The two above in one pass: the stroke's coverage of pixels (i0 + k, j), k < count, raised
// by the round tip's values there.
size_t grow_stroke_coverage_by_round_tip_row(const RoundTip& t, int32_t i0, int32_t j, float* m, const float* sel,
                                             float flow, float opacity, size_t count, float* alpha, int32_t* grew);

// The pixels one vector of the rows takes on the instruction set dispatched to now.
size_t dab_rows_lanes();

// Widens the pixels [lo, hi) of a row to a whole number of vectors of `lanes` pixels within
// [room_first, room_end), to the right first: a row given whole vectors takes no padded
// tail. The round tip's rows may be widened so over pixels beyond its reach, since those
// grow nothing and keep their coverage's bits. False (and [lo, hi) as it was) when the room
// is too small. Inline and without a division for the vectors' powers of two: the stamper
// asks for every row of every dab.
inline bool widen_to_whole_vectors(size_t lanes, size_t room_first, size_t room_end, size_t& lo, size_t& hi) {
    if (lanes == 0 || hi <= lo || lo < room_first || hi > room_end) return false;
    const size_t whole = (lanes & (lanes - 1)) == 0 ? (hi - lo + lanes - 1) & ~(lanes - 1)
                                                    : (hi - lo + lanes - 1) / lanes * lanes;
    if (whole > room_end - room_first) return false;
    hi = std::min(lo + whole, room_end);
    lo = hi - whole;
    return true;
}

// The instruction set the rows dispatch to now, and those they were compiled for
// (Highway target bits).
int64_t dab_rows_vector_target();
int64_t dab_rows_compiled_targets();

}  // namespace orvane
