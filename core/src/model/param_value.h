#pragma once
// One value read from an operation's parameters, with the reader's own fallback for a
// key the map lacks, and the edge mode that filters and the layer commands read alike.
#include <cstdint>
#include <string_view>

#include "model/param_map.h"

namespace orvane {

// The value of the key, or `fallback` when the map lacks it.
float param_or(const ParamMap& params, std::string_view key, float fallback);

// How a filter treats pixels beyond the canvas, from "edges" (rounded, 0 … 2; NaN gives 0)
// or the older "wrap" (≥ 0.5: 2, else 0): 0 set to transparent, 1 repeat edge pixels, 2
// wrap around. Neither key (an empty map included) gives 2.
int32_t edge_mode_param(const ParamMap& params);

}  // namespace orvane
