#pragma once
// The six distortions the engine runs itself: Wave (over the whole context rectangle),
// Polar Coordinates, Twirl, Pinch, Spherize and Ripple (over the rectangle narrowed to
// the selection), each a row kernel of pixels/distort run by distort_tiles_by_rows and
// merged back through the selection.
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult wave_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context);
ApplyOpResult polar_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);
ApplyOpResult twirl_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);
ApplyOpResult pinch_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                          const OpContext& context);
ApplyOpResult spherize_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context);
ApplyOpResult ripple_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                           const OpContext& context);

}  // namespace orvane
