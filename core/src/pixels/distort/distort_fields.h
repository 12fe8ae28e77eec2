#pragma once
// The per-operation tables of the Wave and Ripple distortions: the random component
// waves, the per-row and per-column displacements they sum to, and the 99 × 99 ripple
// displacement lattice.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

struct WaveGenerator {
    float wavelength = 0.f;
    float amplitude = 0.f;
    float phase_h = 0.f;  // fractions of a period, [0, 1)
    float phase_v = 0.f;
};

// 0 "Sine", 1 "Triangle", any other value "Square".
using WaveType = int32_t;

// `count` generators drawn from the seed; Sine doubles each wavelength, Triangle halves
// each amplitude.
std::vector<WaveGenerator> wave_generators(uint32_t seed, int32_t count, float wl_lo, float wl_hi, float amp_lo,
                                           float amp_hi, WaveType type);

// n displacements: entry i = scale × Σ amplitude × shape((i + 0.5) / wavelength + phase),
// with the horizontal phase (`horizontal`) or the vertical one.
std::vector<float> wave_offset_table(float scale, std::span<const WaveGenerator> generators, WaveType type,
                                     bool horizontal, int32_t n);

struct RippleTerm {
    float amplitude = 0.f;
    int8_t kx = 0;
    int8_t ky = 0;
    float phase = 0.f;  // radians
};

struct RippleTerms {
    std::span<const RippleTerm> x;
    std::span<const RippleTerm> y;
};

// The built-in term lists by "ripple_size" (rounded: 0 Small, 2 Large, else Medium).
RippleTerms ripple_terms(int32_t size);

inline constexpr int32_t kRipplePeriod = 99;

// 99 × 99 (dx, dy), entry row × 99 + column: factor × Σ amplitude × cos(2π m / 99 + phase),
// m = (kx · column + ky · row) mod 99.
std::vector<std::pair<float, float>> ripple_offset_table(const RippleTerms& terms, float factor);

}  // namespace orvane
