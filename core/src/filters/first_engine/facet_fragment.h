#pragma once
// Facet and Fragment, the two pixelate filters without parameters: Facet gives every
// channel the mean of the calmest 3 × 3 window around it (edges stay sharp), Fragment
// averages four copies of the image shifted four pixels diagonally.
#include <span>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

// Per pixel of a width × height premultiplied buffer, per channel, the sum S of 255 × value
// and the sum Q of its squares over the 3 × 3 window (positions clamped to the buffer):
// eight doubles per pixel, S before Q, red to alpha. Pixel rows on the pool; under a
// raised stop flag some stay zero (the caller checks the flag).
std::vector<double> window_sums_3x3(std::span<const float> buffer, int32_t width, int32_t height);

// One output row of Facet: each channel takes S / 9 / 255 of the neighbouring window with
// the smallest spread floor((9Q − S²) / 27 + 1e-6), ties within 0.01 to the nearer
// window, then scan order.
void facet_window_pass(std::span<const double> sums, int32_t width, int32_t height, int32_t y, float* out_row);

ApplyOpResult facet_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);
ApplyOpResult fragment_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context);

}  // namespace orvane
