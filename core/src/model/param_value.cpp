/*
 * Reads single values from a parameter map without ever inserting a key.
 */
#include "model/param_value.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane {

float param_or(const ParamMap& params, std::string_view key, float fallback) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? fallback : it->second;
}

int32_t edge_mode_param(const ParamMap& params) {
    if (const auto it = params.find("edges"); it != params.end()) {
        const float v = it->second;
        if (v != v) return 0;
        // Clamping while still a float keeps infinities and huge values out of the integer cast;
        // 1.5 gives 2 and -3 gives 0.
        return int32_t(std::clamp(std::round(v), 0.f, 2.f));
    }
    if (const auto it = params.find("wrap"); it != params.end()) return it->second >= 0.5f ? 2 : 0;
    return 2;
}

}  // namespace orvane
