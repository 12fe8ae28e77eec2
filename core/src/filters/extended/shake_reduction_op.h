#pragma once
// Shake Reduction: a straight shake of known length and direction removed by four passes
// of iterative deconvolution (the estimate corrected by the layer minus its own smear).
#include <cstdint>
#include <span>

#include "ops/op_kernel.h"

namespace orvane {

// The smear of the width × height buffer at every pixel into `out`: the mean of `n`
// bilinear samples along (dx, dy) centred on the pixel, the buffer's edge pixels repeated
// beyond it.
void smear_along_segment(std::span<const float> buffer, int32_t width, int32_t height, float dx, float dy, uint32_t n,
                         std::span<float> out);

// "filter.sharpen.shake_reduction".
ApplyOpResult shake_reduction_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context);

}  // namespace orvane
