#pragma once
// Adaptive Wide Angle: the canvas resampled as a rectilinear picture traced back through
// a fisheye, stereographic or spherical lens.
#include "ops/op_kernel.h"

namespace orvane {

// "filter.adaptive_wide_angle": "correction", "focal", "scale", over the canvas.
ApplyOpResult wide_angle_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context);

}  // namespace orvane
