#pragma once
// One value read from an operation's parameters, with the reader's own fallback for a
// key the map lacks.
#include <string_view>

#include "model/param_map.h"

namespace orvane {

// The value of the key, or `fallback` when the map lacks it.
float param_or(const ParamMap& params, std::string_view key, float fallback);

}  // namespace orvane
