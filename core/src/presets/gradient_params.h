#pragma once
// A gradient among an adjustment's parameters (the Gradient Map's "gm_" keys).
#include "model/gradient.h"
#include "model/param_map.h"

namespace orvane {

// Sets "gm_n", "gm_smooth" and per colour stop i "gm_<i>_pos", "_mid", "_kind", "_r",
// "_g", "_b", unchanged from the record. Keys of stops beyond the count stay as they are.
// gradient_map_from_params (model/gradient_segments.h) reads them back.
void gradient_to_params(const Gradient& gradient, ParamMap& params);

}  // namespace orvane
