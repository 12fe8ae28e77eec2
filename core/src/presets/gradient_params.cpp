#include "presets/gradient_params.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/gradient_record.h"
#include "model/gradient_segments.h"

namespace orvane {

void gradient_to_params(const Gradient& gradient, ParamMap& params) {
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

std::optional<Gradient> gradient_map_from_record_map(const ParamMap& params) {
    const auto n = params.find("gm_n");
    if (n == params.end()) return std::nullopt;
    // Far more stops than any gradient holds; a wild count must not run away.
    const float count = std::clamp(std::isfinite(n->second) ? n->second : 0.f, 0.f, 65536.f);
    Gradient g;
    g.name = "Custom";
    g.stops = gradient_stops_from_params(params, 0, size_t(count));
    const auto smooth = params.find("gm_smooth");
    g.smoothness = smooth == params.end() ? 1.f : smooth->second;
    return gradient_normalized(g);
}

}  // namespace orvane
