/*
 * Resolves the numeric gradient choice into a gradient the settings own, along with method and
 * flags. Choices that cannot be met fall back to the first built-in gradient, so there is always
 * one to sample.
 */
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

}  // namespace

int32_t gradient_map_method(float method) {
    // Dialog values 0, 1, 2 become 1, 2, 3, and 3 or more becomes 0; negative values count as 0.
    const int32_t m = std::min(round_to_i32(std::max(method, 0.f)), 3);
    return m == 3 ? 0 : m + 1;
}

GradientMapSettings gradient_map_settings(const ParamMap& resolved, const ParamMap& given) {
    GradientMapSettings s;
    const int32_t index = round_to_i32(std::max(param(resolved, "gradient"), 0.f));
    if (index == 1) {
        s.gradient = builtin_basic_gradient(2);  // "Black, White"
    } else if (index == 2) {
        s.gradient = gradient_normalized(gradient_map_from_params(given).value_or(builtin_basic_gradient(0)));
    } else if (index >= 3) {
        const std::vector<Gradient> library = gradient_library_snapshot();
        // Library entries start at choice 3, so choice 5 is entry 2. The bounds check covers a
        // library that has shrunk since the choice was stored.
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
