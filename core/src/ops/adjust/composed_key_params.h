#pragma once
// Reading an operation's parameters by key, and families of keys composed from a prefix
// and a name (a channel's Levels values, a Channel Mixer row, a range of Hue/Saturation).
// A key the map lacks reads as 0 everywhere here.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/param_map.h"

namespace orvane {

// The value under key, or 0.
float op_param(const ParamMap& params, std::string_view key);

// For range or channel `range` of index `index`: the plain key `name` when index is the
// chosen (edited) one, else range + "_" + name.
float param_by_range_key(const ParamMap& params, std::string_view range, size_t index, size_t chosen,
                         std::string_view name);
// The same, rounded half away from zero and clamped to −32768 … 32767.
int32_t param_as_rounded_int(const ParamMap& params, std::string_view range, size_t index, size_t chosen,
                             std::string_view name);

// The value under prefix + c, unscaled, and divided by 100.
float param_by_composed_key(const ParamMap& params, std::string_view prefix, char c);
float param_percent_by_composed_key(const ParamMap& params, std::string_view prefix, char c);

}  // namespace orvane
