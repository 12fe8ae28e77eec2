#pragma once
// The first engine of the operation chain: the filters and colour adjustments apply_op
// hands on by id when their entries carry no kernel of their own.
#include <string_view>
#include <vector>

#include "ops/apply_op.h"

namespace orvane {

// The ids this engine serves, in the registry's order.
const std::vector<std::string_view>& first_engine_ids();

// Runs the filter of `id`, or answers not-mine for an id that is not exactly one of this
// engine's (decided by length first, then byte by byte; the registry is not consulted).
EngineAnswer run_filters_extra_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                                  const ParamMap& params, const OpContext& context);

// Puts run_filters_extra_op into the chain's first slot (start-up, before any operation).
void register_first_filter_engine();

}  // namespace orvane
