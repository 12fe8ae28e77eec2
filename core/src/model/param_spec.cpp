/*
 * Looks up parameter specs and builds complete parameter maps from them, either by clamping given
 * values or by taking the defaults alone.
 */
#include "model/param_spec.h"

#include <algorithm>
#include <cassert>

namespace orvane {

OptionList make_option_list(std::vector<std::string> labels) {
    return std::make_shared<const std::vector<std::string>>(std::move(labels));
}

// The result points into `params`, so it dangles once that vector reallocates or the OpSpec is
// gone.
const ParamSpec* OpSpec::find_param(std::string_view key) const {
    for (const ParamSpec& p : params)
        if (p.key == key) return &p;
    return nullptr;
}

ParamMap resolve_op_params(const std::vector<ParamSpec>& specs, const ParamMap& given) {
    ParamMap out;
    for (const ParamSpec& spec : specs) {
        // The clamps rely on this order: with min 5 and max 3, a 4 would be raised to 5, then
        // lowered to 3.
        assert(spec.min <= spec.max);
        const auto it = given.find(spec.key);
        float v = it != given.end() ? it->second : spec.default_value;
        // A NaN fails both comparisons and is kept as it is.
        if (v < spec.min) v = spec.min;
        if (v > spec.max) v = spec.max;
        out[spec.key] = v;
    }
    return out;
}

ParamMap default_param_map(std::span<const ParamSpec> specs) {
    ParamMap out;
    for (const ParamSpec& spec : specs) out[spec.key] = spec.default_value;
    return out;
}

}  // namespace orvane
