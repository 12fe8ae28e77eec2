#pragma once
// Tileable value noise (period 1 in x and y) and its four-octave sum, the toolkit of the
// built-in patterns and brush tips. Pure functions of seed and position.
#include <cstdint>
#include <vector>

namespace orvane {

// The n × n random values of a seed, row-major (column + n × row): each the top 24 bits
// of the advanced generator state as a fraction.
class NoiseGrid {
public:
    NoiseGrid(uint64_t seed, uint32_t n);
    // Smoothstep-interpolated value at (x, y), both wrapped into 0 … 1.
    float at(float x, float y) const;

private:
    uint32_t n_;
    std::vector<float> values_;
};

// NoiseGrid(seed, n).at(x, y).
float value_noise(uint64_t seed, uint32_t n, float x, float y);

// The four octaves of grids 4, 8, 16 and 32 from consecutive seeds, kept for many calls.
class Fbm {
public:
    explicit Fbm(uint64_t seed);
    // (o0 × 0.5 + o1 × 0.25 + o2 × 0.125 + o3 × 0.0625) / 0.9375, summed in that order.
    float at(float x, float y) const;

private:
    NoiseGrid octaves_[4];
};

// Fbm(seed).at(x, y).
float fbm(uint64_t seed, float x, float y);

}  // namespace orvane
