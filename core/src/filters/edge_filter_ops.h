#pragma once
// Find Edges, Despeckle and Sharpen Edges of a layer: its content inside the context
// rectangle, read with a border of one pixel that repeats the canvas edge, filtered
// over 3 × 3 windows and merged back through the selection.
#include "ops/op_kernel.h"
#include "pixels/neighbourhood/edge_filters_3x3.h"

namespace orvane {

ApplyOpResult find_edges_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context);
// Despeckle or Sharpen Edges.
ApplyOpResult edge_aware_tiles(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                               EdgeFilter filter);

}  // namespace orvane
