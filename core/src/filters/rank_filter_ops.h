#pragma once
// Median, Dust & Scratches, Minimum and Maximum of a layer: its content inside the
// context rectangle grown by the radius, filtered per channel plane and merged back
// through the selection.
#include "ops/op_kernel.h"

namespace orvane {

// "radius" (rounded).
ApplyOpResult median_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);
// "radius" and "threshold" (levels).
ApplyOpResult dust_and_scratches_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                       const OpContext& context);
// "radius" (rounded) and "shape" (≥ 0.5 the round window, else the square).
ApplyOpResult maximum_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context);
ApplyOpResult minimum_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context);

}  // namespace orvane
