#pragma once
#include <array>
#include <optional>

#include "model/param_map.h"
#include "ops/op_kernel.h"
#include "pixels/rgb.h"

namespace orvane {

// Attaches the blur, sharpen and noise kernels to the entries of the operation table that
// describe them; an id the table does not describe yet is left out.
void attach_blur_sharpen_kernels();

// A fixed 3 × 3 kernel in reading order (row by row from the top) and its scale.
struct FixedKernel {
    std::array<float, 9> weights;
    float scale;
};

// Runs the kernel as "filter.other.custom" (k00 … k22, scale, offset 0) through apply_op.
ApplyOpResult apply_fixed_kernel(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                                 const FixedKernel& kernel);

// Average Blur's colour: the alpha-weighted (times the selection value) mean of the tiles
// the selection reaches, summed in double precision in tile order; black when nothing
// has weight.
Rgb average_colour(const TileMap& tiles, const MaskTiles* selection);

// One noise value for the pixel at document position (x, y) and salt k: Gaussian with
// amount g, else uniform with amount u (both in 8-bit levels), in 1/255 steps.
float add_noise_sample(bool gaussian, float g, float u, int32_t x, int32_t y, uint32_t k);

// Add Noise ("amount", "distribution", "mono") on the straight pixels of a clone, each
// visible colour channel becoming clamp(v + n, 0, 1), merged through the selection.
TileMap add_noise_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params);

}  // namespace orvane
