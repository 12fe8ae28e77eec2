#include "filters/extended/extended_params.h"

#include <string>

#include "base/numeric.h"

namespace orvane {

float param_or(const ParamMap& params, std::string_view key, float fallback) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? fallback : it->second;
}

uint32_t truncated_count(float v) {
    if (!(v > 0.f)) return 0;
    return saturate_cast<uint32_t>(double(v));
}

int32_t truncated_i32(float v) { return to_i32(v); }

}  // namespace orvane
