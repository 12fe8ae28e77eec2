#pragma once
// Color Lookup ("image.adjust.color_lookup"): a built-in look or a loaded table, mixed
// with the pixel's colour by "amount".
#include "model/param_map.h"
#include "ops/op_kernel.h"

namespace orvane {

// The look of "look" (non-negative, truncated; missing 0) at factor "amount" / 100
// (missing 100) over the tiles inside the selection, alpha kept; a look index of 10 or
// more that names no loaded look fails with "that LUT is no longer loaded". A table taken
// stays alive for the whole pass.
ApplyOpResult color_lookup_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                 const OpContext& context);

// Gives the described "image.adjust.color_lookup" entry its kernel (start_core).
void attach_color_lookup_kernel();

}  // namespace orvane
