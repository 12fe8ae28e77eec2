#pragma once
// Flame: a row of flame tongues rising from a base line, displaced sideways by one fractal
// noise, cut off at the top by another, coloured through a four-stop ramp.
#include <array>

#include "ops/op_kernel.h"

namespace orvane {

// The ramp colour of `color` (0 Natural, 1 Blue, 2 Foreground Color) at intensity 0 … 1.
std::array<float, 3> flame_ramp(int32_t color, Rgb foreground, float intensity);

// "filter.render.flame", in the render frame.
ApplyOpResult flame_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);

}  // namespace orvane
