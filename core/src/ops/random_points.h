#pragma once
// Reproducible random point lists from a 64-bit linear congruential generator: each
// output advances the state (state × 6364136223846793005 + 1442695040888963407) and is
// its top 24 bits as a fraction in 0 … 1.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

struct RandomPoint {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

// The next output of the generator.
float next_random_unit(uint64_t& state);

// `count` points uniform in the disc of `radius` (angle 2π·u1, distance radius·√u2) with
// z = lo + u3·(hi − lo), three outputs per point.
std::vector<RandomPoint> random_disc_dabs(uint64_t& state, float radius, float lo, float hi, size_t count);

// `count` points x = (u1 − 0.5)·1.2, y = u2·0.6 + 0.35, z = (u3 − 0.5)·0.5.
std::vector<RandomPoint> random_jitter_points(uint64_t& state, size_t count);
// `count` outputs in order (the grid of a tileable value noise).
std::vector<float> random_unit_values(uint64_t& state, size_t count);

}  // namespace orvane
