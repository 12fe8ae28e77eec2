#pragma once
// Stored Grain entries of the older form name their kind by "type" (the internal kind);
// the current form names it by "grain" (its place in the option list).
#include <string_view>

#include "model/param_map.h"

namespace orvane {

// Adds "grain" from "type" to a "filter.texture.grain" entry that lacks it ("type" stays);
// any other entry is left as it is.
void upgrade_grain_type_param(std::string_view op, ParamMap& params);

}  // namespace orvane
