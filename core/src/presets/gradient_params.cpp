/*
 * Flattens a gradient into numbered float entries of a parameter map.
 */
#include "presets/gradient_params.h"

#include <string>

namespace orvane {

void gradient_to_params(const Gradient& gradient, ParamMap& params) {
    // A shorter gradient leaves older stop keys behind, so this count is what marks the valid
    // ones.
    params["gm_n"] = float(gradient.stops.size());
    params["gm_smooth"] = gradient.smoothness;
    for (size_t i = 0; i < gradient.stops.size(); ++i) {
        const GradientStop& s = gradient.stops[i];
        const std::string p = "gm_" + std::to_string(i) + "_";
        params[p + "pos"] = s.pos;
        params[p + "mid"] = s.mid;
        params[p + "kind"] = float(s.kind);
        params[p + "r"] = s.color.r;
        params[p + "g"] = s.color.g;
        params[p + "b"] = s.color.b;
    }
}

}  // namespace orvane
