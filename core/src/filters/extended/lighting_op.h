#pragma once
// Lighting Effects: one coloured spot, point or infinite light over the layer, ambient,
// diffuse and specular terms per pixel, the layer's luminance as an optional bump map.
#include "ops/op_kernel.h"

namespace orvane {

// "filter.render.lighting", in the padded frame with margin 1.
ApplyOpResult lighting_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context);

}  // namespace orvane
