#pragma once
// A gradient among an adjustment's parameters (the Gradient Map's "gm_" keys).
#include <optional>

#include "model/gradient.h"
#include "model/param_map.h"

namespace orvane {

// Sets "gm_n", "gm_smooth" and per colour stop i "gm_<i>_pos", "_mid", "_kind", "_r",
// "_g", "_b", unchanged from the record. Keys of stops beyond the count stay as they are.
void gradient_to_params(const Gradient& gradient, ParamMap& params);

// The gradient the "gm_" keys describe: none without "gm_n", else a normalised gradient
// "Custom" of "gm_n" stops with smoothness "gm_smooth" (1 when absent).
std::optional<Gradient> gradient_map_from_record_map(const ParamMap& params);

}  // namespace orvane
