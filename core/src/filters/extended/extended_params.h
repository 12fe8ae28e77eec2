#pragma once
// How the extended filters read their parameters: a key the map lacks gives the filter's
// own fallback; counts and option indices are truncated toward zero, saturating.
#include <cstdint>
#include <string_view>

#include "model/param_map.h"
#include "model/param_value.h"

namespace orvane {

// The value truncated toward zero: NaN and negative values give 0, values beyond the
// range the largest count.
uint32_t truncated_count(float v);

// The value truncated toward zero to a signed 32-bit integer (saturating, NaN gives 0).
int32_t truncated_i32(float v);

// A flag: on at 0.5 or more.
inline bool flag_on(float v) { return v >= 0.5f; }

}  // namespace orvane
