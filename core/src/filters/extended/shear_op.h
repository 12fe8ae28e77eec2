#pragma once
// Shear: every row of the selection's bounds shifted sideways by its own offset, from a
// curve through up to 14 points or from a sine preset.
#include <cstdint>
#include <vector>

#include "ops/op_kernel.h"

namespace orvane {

// One offset per row of a rectangle of `width` × `height` (max(height, 1) entries), in
// pixels, positive to the right, from "n", "x0" … "x13", "y0" … "y13", "amount", "curve".
std::vector<float> shear_offsets(const ParamMap& params, int32_t width, int32_t height);

// "filter.distort.shear".
ApplyOpResult shear_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);

}  // namespace orvane
