#pragma once
// Color Lookup ("image.adjust.color_lookup") as the last engine of apply_op's chain: a
// built-in look or a loaded table, mixed with the pixel's colour by "amount".
#include <string_view>

#include "model/param_map.h"
#include "ops/apply_op.h"

namespace orvane {

// NotMine for every other id. Otherwise the look of "look" (non-negative, truncated;
// missing 0) at factor "amount" / 100 (missing 100) over the tiles inside the selection,
// alpha kept; a look index of 10 or more that names no loaded look fails with "that LUT
// is no longer loaded". A table taken stays alive for the whole pass.
EngineAnswer run_color_lookup_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                                 const ParamMap& params, const OpContext& context);

// Puts run_color_lookup_op into its place at the end of the chain (start_core).
void register_color_lookup_engine();

}  // namespace orvane
