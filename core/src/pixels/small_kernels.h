#pragma once
// Per-index lists a few filters build from their parameters before their pixel pass: the
// built-in Displace maps, the Grain and Smart Blur weights, the rows of a disc window,
// mirrored cubic samples and the reach of a Lens Blur kernel.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "pixels/distort/cubic_weights.h"

namespace orvane {

// The first and second channel of a displacement map pixel.
using DisplaceBytes = std::array<uint8_t, 2>;

// Pixels first … end − 1 (row-major, rows of `width`, width ≥ 1) of a built-in map: kind 0
// "Layer Luminance" of the layer's premultiplied buffer (W × H, edge pixels beyond it),
// 1 "Clouds" at "size", any other kind "Fine Noise" in cells of size / 8.
std::vector<DisplaceBytes> displace_builtin_map(size_t first, size_t end, int32_t width, int32_t kind, float size,
                                                std::span<const float> layer, int32_t layer_width,
                                                int32_t layer_height);
// exp(−½((i − 5) / 1.75)²) for i = lo … hi.
std::vector<double> grain_kernel_weights(int32_t lo, int32_t hi);
// exp(−½(i / σ)²) for i = lo … hi.
std::vector<float> smart_blur_weights(int32_t lo, int32_t hi, float sigma);
// (i, ⌊√max(r² − i², 0)⌋) for i = lo … hi.
std::vector<std::pair<int64_t, int64_t>> disc_row_half_widths(int64_t lo, int64_t hi, float r);
// cubic_weights(−(s/2 + (clamp(i, a, b) + o)·s)) for i = lo … hi (a ≤ b).
std::vector<CubicSample> mirrored_cubic_samples(int32_t lo, int32_t hi, int32_t a, int32_t b, int32_t offset,
                                                double scale);
// The whole pixels a kernel whose records (four floats: _, lo, hi, _) reach on either
// side, plus one, and at least `start`.
int32_t range_margin(std::span<const std::array<float, 4>> records, int32_t start);

}  // namespace orvane
