#pragma once
// Clouds and Difference Clouds: value noise between the foreground and background
// colours over the context rectangle, seeded by the layer's tile count.
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult clouds_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context);
// Each colour channel the difference of the layer's colour and the cloud colour.
ApplyOpResult difference_clouds_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context);

}  // namespace orvane
