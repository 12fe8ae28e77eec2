#pragma once
// Small tables the blurs, distortions and filters build before their pixel passes: one
// entry per index of a range, in index order (an empty range gives an empty table).
// Weights are not normalised; owners divide by the sum where they need to.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/distort/cubic_weights.h"

namespace orvane {

// e^(−(i − c)² / (2σ²)) for i = lo … hi (inclusive), in 32-bit floats.
std::vector<float> gaussian_weights_centered(uint32_t lo, uint32_t hi, uint32_t centre, float sigma);
// e^(−i² / (2σ²)) for i = lo … hi, i² formed in 64-bit integers.
std::vector<float> gaussian_weight_vector(uint32_t lo, uint32_t hi, float sigma);
// e^(−i² / (2σ²)) for i = lo … hi in 64-bit floats.
std::vector<double> gaussian_kernel_f64(int64_t lo, int64_t hi, double sigma);
// e^(−i² / 2) for i = lo … hi.
std::vector<float> gaussian_kernel_f32(int32_t lo, int32_t hi);

// The symmetric 13-tap kernel of a half kernel of 7 values in units of 1/256.
std::array<float, 13> table_kernel_taps(const std::array<uint16_t, 7>& half);
// max(r − i, 0) for i = 0 … n − 1: a linear fall-off from r to 0.
std::vector<float> tent_weights(uint32_t n, float r);
// Each value v of a plane as the pixel (v, 0, 0, 0).
std::vector<float> plane_as_rgba(std::span<const float> plane);
// The cubic samples of output indices first … end − 1 at scale s (source pixels per output
// pixel) and integer offset o: position s/2 + (i + o)·s.
std::vector<CubicSample> cubic_samples_for_scale(int32_t first, int32_t end, double scale, int32_t offset);
// Shear's built-in curves over 0 … n − 1: one hump (mode 0), one full wave (1), or three
// waves at half height (other modes), of amplitude a.
std::vector<float> hump_profile(uint32_t n, float amplitude, int32_t mode);
// i / 1023 for i = 0 … 1023: the identity tone table.
std::vector<float> unit_ramp_1023();

}  // namespace orvane
