#include "model/param_value.h"

#include <string>

namespace orvane {

float param_or(const ParamMap& params, std::string_view key, float fallback) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? fallback : it->second;
}

}  // namespace orvane
