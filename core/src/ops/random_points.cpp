/*
 * Draws random numbers and points from a 64-bit state that the caller owns. Every draw advances
 * the state, so an equal starting state repeats the sequence, and one draw more or less changes
 * all that follow.
 */
#include "ops/random_points.h"

#include <cmath>
#include <numbers>

namespace orvane {

float next_random_unit(uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return float(state >> 40) / 16777216.f;
}

std::vector<RandomPoint> random_disc_dabs(uint64_t& state, float radius, float lo, float hi, size_t count) {
    std::vector<RandomPoint> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const float u1 = next_random_unit(state);
        const float u2 = next_random_unit(state);
        const float u3 = next_random_unit(state);
        const float angle = 2.f * std::numbers::pi_v<float> * u1;
        // The square root spreads points evenly over the area: u2 = 0.25 gives half the radius,
        // which encloses a quarter of the disc.
        const float distance = radius * std::sqrt(u2);
        out.push_back(RandomPoint{distance * std::cos(angle), distance * std::sin(angle), lo + u3 * (hi - lo)});
    }
    return out;
}

std::vector<RandomPoint> random_jitter_points(uint64_t& state, size_t count) {
    std::vector<RandomPoint> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const float u1 = next_random_unit(state);
        const float u2 = next_random_unit(state);
        const float u3 = next_random_unit(state);
        out.push_back(RandomPoint{(u1 - 0.5f) * 1.2f, u2 * 0.6f + 0.35f, (u3 - 0.5f) * 0.5f});
    }
    return out;
}

std::vector<float> random_unit_values(uint64_t& state, size_t count) {
    std::vector<float> out(count);
    for (float& v : out) v = next_random_unit(state);
    return out;
}

}  // namespace orvane
