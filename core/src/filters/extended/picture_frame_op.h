#pragma once
// Picture Frame: an opaque frame along the canvas's four edges (flat, wood, gold, double
// line or the foreground colour), with a rounded profile and a bevel.
#include "ops/op_kernel.h"

namespace orvane {

// "filter.render.picture_frame", in the render frame.
ApplyOpResult picture_frame_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context);

}  // namespace orvane
