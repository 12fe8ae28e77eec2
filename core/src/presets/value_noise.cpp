/*
 * Interpolates over grids of seeded random values, eased so that the slope is level at the grid
 * points. NoiseGrid holds one grid, and Fbm adds four of rising resolution with halving weights.
 * Neighbours wrap at the edges, which makes the pattern repeat. The free functions build their
 * grids anew on each call.
 */
#include "presets/value_noise.h"

#include <cmath>

#include "ops/random_points.h"

namespace orvane {
namespace {

float wrapped(float v) {
    float w = std::fmod(v, 1.f);
    if (w < 0.f) w += 1.f;
    return w;
}

float smooth(float f) { return f * f * (3.f - 2.f * f); }

}  // namespace

NoiseGrid::NoiseGrid(uint64_t seed, uint32_t n) : n_(n) {
    uint64_t state = seed;
    values_ = random_unit_values(state, size_t(n) * n);
}

float NoiseGrid::at(float x, float y) const {
    if (n_ == 0) return 0.f;
    const float sx = wrapped(x) * float(n_);
    const float sy = wrapped(y) * float(n_);
    // wrapped can round a tiny negative input up to exactly 1, so sx may equal n_; the modulo
    // turns that into cell 0. For n_ = 4 and x = 0.9, sx is 3.6, i is 3 and i1 wraps to 0.
    const uint32_t i = uint32_t(std::floor(sx)) % n_;
    const uint32_t j = uint32_t(std::floor(sy)) % n_;
    const uint32_t i1 = i + 1 == n_ ? 0 : i + 1;
    const uint32_t j1 = j + 1 == n_ ? 0 : j + 1;
    const float a = values_[i + size_t(n_) * j];
    const float b = values_[i1 + size_t(n_) * j];
    const float c = values_[i + size_t(n_) * j1];
    const float d = values_[i1 + size_t(n_) * j1];
    const float wx = smooth(sx - std::trunc(sx));
    const float wy = smooth(sy - std::trunc(sy));
    const float top = a + (b - a) * wx;
    const float bottom = c + (d - c) * wx;
    return top + (bottom - top) * wy;
}

float value_noise(uint64_t seed, uint32_t n, float x, float y) { return NoiseGrid(seed, n).at(x, y); }

Fbm::Fbm(uint64_t seed)
    : octaves_{NoiseGrid(seed, 4), NoiseGrid(seed + 1, 8), NoiseGrid(seed + 2, 16), NoiseGrid(seed + 3, 32)} {}

float Fbm::at(float x, float y) const {
    float sum = 0.f;
    sum += octaves_[0].at(x, y) * 0.5f;
    sum += octaves_[1].at(x, y) * 0.25f;
    sum += octaves_[2].at(x, y) * 0.125f;
    sum += octaves_[3].at(x, y) * 0.0625f;
    return sum / 0.9375f;
}

float fbm(uint64_t seed, float x, float y) { return Fbm(seed).at(x, y); }

}  // namespace orvane
