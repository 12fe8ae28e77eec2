/*
 * Builds the displacement tables for wave and ripple distortions, so the sines and hashes are not
 * repeated for each pixel. For waves, wave_generators draws the random components and
 * wave_offset_table sums them; both must get the same type, since the first already scales
 * wavelength and amplitude for it. For ripples, ripple_terms picks a fixed list and
 * ripple_offset_table sums it over one repeating square.
 */
#include "pixels/distort/distort_fields.h"

#include <cmath>

#include "base/numeric.h"
#include "pixels/unit_hash.h"

namespace orvane {

namespace {

// Each y list repeats the amplitudes of its x list in order with the two frequencies swapped in
// size, (20, −4) becoming (4, −20). Whole-number frequencies are what lets the pattern repeat
// every 99 pixels.
constexpr RippleTerm kSmallX[] = {{0.4967f, 4, -4, 2.6385f},  {0.4607f, 20, -4, 2.0798f}, {0.3111f, 0, 6, -0.2866f},
                                  {0.2101f, 28, -4, 1.6355f}, {0.2053f, 4, -6, 1.7654f},  {0.0924f, 28, -2, 2.4044f},
                                  {0.0859f, 24, -8, -0.666f}, {0.0592f, 12, -4, 2.6953f}};
constexpr RippleTerm kSmallY[] = {{0.4967f, 4, -4, -2.7019f}, {0.4607f, 4, -20, -2.2702f}, {0.3111f, 6, 0, 1.2366f},
                                  {0.2101f, 4, -28, -1.8893f}, {0.2053f, 6, -4, 2.8677f},  {0.0924f, 2, -28, -1.0716f},
                                  {0.0859f, 8, -24, 0.4122f},  {0.0592f, 4, -12, -2.8222f}};
constexpr RippleTerm kMediumX[] = {{0.517f, 7, -2, -2.8018f}, {0.4965f, 1, -4, 1.8778f},  {0.4684f, 4, -6, 2.5303f},
                                   {0.4598f, 5, -4, -1.7259f}, {0.3472f, 2, -8, -2.8892f}, {0.3428f, 3, -2, -0.7824f},
                                   {0.3115f, 0, 6, -0.2881f},  {0.2099f, 7, -4, 2.5826f},  {0.2046f, 1, -6, 1.0008f},
                                   {0.105f, 3, -6, -0.3671f},  {0.0857f, 6, -8, 1.0449f},  {0.0587f, 3, -4, 0.4212f}};
constexpr RippleTerm kMediumY[] = {{0.517f, 2, -7, -1.1966f}, {0.4965f, 4, -1, -2.7029f}, {0.4684f, 6, -4, 2.1028f},
                                   {0.4598f, 4, -5, -2.2725f}, {0.3472f, 8, -2, 1.2391f},  {0.3428f, 2, -3, -0.0426f},
                                   {0.3115f, 6, 0, 1.2351f},   {0.2099f, 4, -7, -1.8845f}, {0.2046f, 6, -1, 2.8707f},
                                   {0.105f, 6, -3, 2.6519f},   {0.0857f, 8, -6, 0.4148f},  {0.0587f, 4, -3, -2.8329f}};
constexpr RippleTerm kLargeX[] = {{2.0464f, 1, -2, 1.1319f}, {1.8882f, 3, -6, 0.5065f}, {1.8064f, 2, -2, -1.8776f},
                                  {0.8852f, 3, -2, 1.0979f}, {0.7356f, 0, 2, -0.0044f}};
constexpr RippleTerm kLargeY[] = {{2.0464f, 2, -1, -0.3703f}, {1.8882f, 6, -3, 1.7783f}, {1.8064f, 2, -2, -1.2957f},
                                  {0.8852f, 2, -3, -1.9229f}, {0.7356f, 2, 0, -1.5911f}};

// Expects t in 0 … 1. The triangle starts at its low point: −1 at t = 0, 0 at 0.25, 1 at 0.5; the
// square is 1 in the first half and −1 in the second.
float wave_shape(WaveType type, float t) {
    if (type == 0) return std::sin(t * 6.2831855f);
    if (type == 1) return 1.f - 4.f * std::fabs(t - 0.5f);
    return t < 0.5f ? 1.f : -1.f;
}

}  // namespace

std::vector<WaveGenerator> wave_generators(uint32_t seed, int32_t count, float wl_lo, float wl_hi, float amp_lo,
                                           float amp_hi, WaveType type) {
    std::vector<WaveGenerator> out;
    out.reserve(size_t(std::max(count, 0)));
    const uint32_t salt = (seed ^ 0x5A17u) * 0xCB1AB31Fu;
    for (int32_t k = 0; k < count; ++k) {
        // Each wave depends only on the salt and its own index, so a larger count keeps the
        // earlier waves unchanged. The xor constants below give each property its own hash input.
        const uint32_t x = (uint32_t(k) * 0x8DA6B343u) ^ salt;
        WaveGenerator g;
        g.wavelength = wl_lo + unit_hash(x) * (wl_hi - wl_lo);
        if (type == 0) g.wavelength *= 2.f;
        g.amplitude = (amp_lo + unit_hash(x ^ 0xD8163841u) * (amp_hi - amp_lo)) * 0.7853982f;
        if (type == 1) g.amplitude *= 0.5f;
        g.phase_h = unit_hash(x ^ 0xB02C7082u);
        g.phase_v = unit_hash(x ^ 0x8842A8C3u);
        out.push_back(g);
    }
    return out;
}

std::vector<float> wave_offset_table(float scale, std::span<const WaveGenerator> generators, WaveType type,
                                     bool horizontal, int32_t n) {
    std::vector<float> out(size_t(std::max(n, 0)), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = float(i) + 0.5f;
        float sum = 0.f;
        for (const WaveGenerator& g : generators) {
            float t = std::fmod(x / g.wavelength + (horizontal ? g.phase_h : g.phase_v), 1.f);
            // fmod keeps the sign of its input, so a negative position is moved up into the
            // period: −0.25 becomes 0.75.
            if (t < 0.f) t += 1.f;
            sum += g.amplitude * wave_shape(type, t);
        }
        out[i] = scale * sum;
    }
    return out;
}

RippleTerms ripple_terms(int32_t size) {
    // The spans point at the constant arrays above, which live for the whole program.
    if (size == 0) return {kSmallX, kSmallY};
    if (size == 2) return {kLargeX, kLargeY};
    return {kMediumX, kMediumY};
}

std::vector<std::pair<float, float>> ripple_offset_table(const RippleTerms& terms, float factor) {
    std::vector<std::pair<float, float>> out(size_t(kRipplePeriod) * kRipplePeriod);
    auto sum_of = [](std::span<const RippleTerm> list, int32_t u, int32_t v) {
        float sum = 0.f;
        for (const RippleTerm& t : list) {
            // floor_mod keeps m in 0 … 98 for negative sums too: kx = 4, ky = −4 at u = 0, v = 1
            // gives −4, so m = 95. Dropping whole turns leaves the cosine the same and its
            // argument small.
            const int32_t m = int32_t(floor_mod(int64_t(t.kx) * u + int64_t(t.ky) * v, kRipplePeriod));
            sum += t.amplitude * std::cos(float(m) * 6.2831855f / 99.f + t.phase);
        }
        return sum;
    };
    for (int32_t i = 0; i < kRipplePeriod * kRipplePeriod; ++i) {
        const int32_t u = i % kRipplePeriod, v = i / kRipplePeriod;
        out[size_t(i)] = {factor * sum_of(terms.x, u, v), factor * sum_of(terms.y, u, v)};
    }
    return out;
}

}  // namespace orvane
