#pragma once
// Custom: the layer's straight colours convolved with a user's 3 × 3 kernel, divided by a
// scale, an offset added; alpha kept. The engine's Blur, Blur More, Sharpen and Sharpen
// More run through it too.
#include <array>
#include <cstdint>
#include <span>

#include "ops/op_kernel.h"

namespace orvane {

struct CustomKernel {
    std::array<float, 9> weights{};  // row by row, left to right
    float scale = 1.f;               // at least 1
    float offset = 0.f;              // in 8-bit levels
};

// "k00" … "k22", "scale", "offset" (absent: 0, 1, 0).
CustomKernel custom_kernel_params(const ParamMap& params);

// Every pixel of the width × height premultiplied buffer `input` through the kernel into
// `output` (same size), neighbours clamped to the buffer; rows on the pool.
void apply_custom_kernel(std::span<const float> input, std::span<float> output, int32_t width, int32_t height,
                         const CustomKernel& kernel);

// "filter.other.custom", in the padded frame with margin 1.
ApplyOpResult custom_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);

}  // namespace orvane
