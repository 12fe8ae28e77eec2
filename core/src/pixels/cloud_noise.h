#pragma once
// Deterministic fractal value noise: seven octaves of smoothly blended lattice hashes.
#include <cstdint>

namespace orvane {

// A value in 0 … 1 for the point and seed; the first octave has one lattice cell per 128
// units. The same inputs give the same value on every thread and every run.
float cloud_noise(float x, float y, uint32_t seed);

}  // namespace orvane
