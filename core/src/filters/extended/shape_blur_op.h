#pragma once
// Shape Blur: every pixel the plain mean of the pixels under a circle, square, star,
// heart, ring or diamond kernel of whole-pixel runs.
#include <cstdint>
#include <vector>

#include "filters/extended/span_blur_passes.h"
#include "ops/op_kernel.h"

namespace orvane {

// Whether (u, v) (v down) lies inside shape 0 Circle, 1 Square, 2 Star, 3 Heart, 4 Ring,
// 5 and above Diamond.
bool inside_blur_shape(uint32_t shape, float u, float v);

// The kernel of radius R = max(radius, 5) as runs by row, then column; {0, 0, 0} when the
// shape covers no cell.
std::vector<KernelRun> build_shape_kernel(uint32_t shape, float radius);

// "filter.blur.shape".
ApplyOpResult shape_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
