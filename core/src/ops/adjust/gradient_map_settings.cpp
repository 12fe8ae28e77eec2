#include "ops/adjust/gradient_map_settings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/gradient_segments.h"

namespace orvane {
namespace {

float param(const ParamMap& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? 0.f : it->second;
}

size_t stop_count(const ParamMap& params) {
    const float n = param(params, "gm_n");
    if (!(n > 0.f)) return 0;  // NaN, negative and 0
    return size_t(std::min(std::trunc(n), float(kMaxGradientMapStops)));
}

}  // namespace

Gradient gradient_map_from_params(const ParamMap& params) {
    std::vector<GradientStop> stops = gradient_stops_from_params(params, 0, stop_count(params));
    Gradient g = gradient_from_color_stops("Custom", "", std::move(stops), 1.f, 1.f);
    const auto smooth = params.find("gm_smooth");
    g.smoothness = smooth == params.end() ? 1.f : smooth->second;
    return g;
}

int32_t gradient_map_method(float method) {
    const int32_t m = std::min(round_to_i32(std::max(method, 0.f)), 3);
    return m == 3 ? 0 : m + 1;
}

GradientMapSettings gradient_map_settings(const ParamMap& resolved, const ParamMap& given) {
    GradientMapSettings s;
    const int32_t index = round_to_i32(std::max(param(resolved, "gradient"), 0.f));
    if (index == 1) {
        s.gradient = builtin_basic_gradient(2);  // "Black, White"
    } else if (index == 2) {
        s.gradient = gradient_map_from_params(given);
    } else if (index >= 3) {
        const std::vector<Gradient> library = gradient_library_snapshot();
        const size_t entry = size_t(index - 3);
        s.gradient = entry < library.size() ? library[entry] : builtin_basic_gradient(0);
    } else {
        s.gradient = builtin_basic_gradient(0);  // "Foreground to Background"
    }
    s.method = gradient_map_method(param(resolved, "method"));
    s.dither = param(resolved, "dither") >= 0.5f;
    s.reverse = param(resolved, "reverse") >= 0.5f;
    return s;
}

}  // namespace orvane
