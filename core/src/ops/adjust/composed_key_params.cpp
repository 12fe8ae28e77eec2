/*
 * Builds parameter keys from parts and reads them through one lookup, so that an absent key gives
 * 0 on every route.
 */
#include "ops/adjust/composed_key_params.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane {

float op_param(const ParamMap& params, std::string_view key) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? 0.f : it->second;
}

float param_by_range_key(const ParamMap& params, std::string_view range, size_t index, size_t chosen,
                         std::string_view name) {
    // With range "reds" and name "hue", the chosen range reads "hue" and any other index reads
    // "reds_hue".
    if (index == chosen) return op_param(params, name);
    std::string key(range);
    key += '_';
    key += name;
    return op_param(params, key);
}

int32_t param_as_rounded_int(const ParamMap& params, std::string_view range, size_t index, size_t chosen,
                             std::string_view name) {
    const float v = param_by_range_key(params, range, index, chosen, name);
    // NaN is the only value unequal to itself; it would pass through the clamp, and converting it
    // to an integer is undefined. Otherwise −2.5 gives −3 and 40000 gives 32767.
    if (v != v) return 0;
    return int32_t(std::clamp(std::round(double(v)), -32768.0, 32767.0));
}

float param_by_composed_key(const ParamMap& params, std::string_view prefix, char c) {
    std::string key(prefix);
    key += c;
    return op_param(params, key);
}

float param_percent_by_composed_key(const ParamMap& params, std::string_view prefix, char c) {
    return param_by_composed_key(params, prefix, c) / 100.f;
}

}  // namespace orvane
