#pragma once
// ZigZag: the pixels of the selection's bounding box (the document without one) moved
// radially about its centre, as pond ripples, rings out from the centre or a swirl;
// 8-bit pixels are interpolated in whole levels so they stay 8-bit.
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult zigzag_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);

}  // namespace orvane
