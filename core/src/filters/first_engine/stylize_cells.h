#pragma once
// Three stylize filters that move or mark pixels by small fixed rules: Tiles (square
// tiles with 2-pixel gaps shifted by hashed offsets over a fill), Diffuse (each pixel's
// colour from a hashed neighbour, or a slight blur) and Trace Contour (per channel, the
// pixels where a level is crossed).
#include "ops/op_kernel.h"

namespace orvane {

ApplyOpResult tiles_filter_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context);
ApplyOpResult diffuse_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                            const OpContext& context);
ApplyOpResult trace_contour_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                  const OpContext& context);

}  // namespace orvane
