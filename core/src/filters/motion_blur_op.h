#pragma once
// Motion Blur of a layer: "distance" pixels along "angle" degrees, over the layer's
// content grown by the distance (the canvas edge repeated beyond the canvas), merged back
// through the selection.
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult motion_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                const OpContext& context);

}  // namespace orvane
