/*
 * Holds the parameter reading and number conversions used by the engine, with the lookups for
 * light directions and grain. The functions are pure and share no state.
 */
#include "gallery/gallery_params.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/numeric.h"

namespace orvane {

float gallery_param_or_zero(const ParamMap& params, std::string_view key) {
    const auto it = params.find(std::string(key));
    return it == params.end() ? 0.f : it->second;
}

uint32_t gallery_unsigned(double v) {
    if (!(v > 0.0)) return 0;
    // Tested before the cast, since converting an out-of-range double to an integer is undefined.
    if (v >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return uint32_t(v);
}

int32_t gallery_signed(double v) { return saturate_cast<int32_t>(v); }

// The steps run clockwise on screen, starting from the bottom.
LightStep light_step(uint32_t index) {
    static constexpr std::array<LightStep, 8> kSteps = {
        {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};
    return kSteps[std::min<uint32_t>(index, 7)];
}

// "grain" wins when both keys are present. Its option 7 maps to kind 4, while "type" 7 stays 7.
uint32_t grain_kind_param(const ParamMap& params) {
    static constexpr std::array<uint32_t, 10> kKindOfOption = {0, 1, 7, 2, 3, 6, 8, 4, 5, 9};
    if (const auto g = params.find("grain"); g != params.end())
        return kKindOfOption[std::min<uint32_t>(gallery_unsigned(std::round(double(g->second))), 9)];
    if (const auto t = params.find("type"); t != params.end())
        return std::min<uint32_t>(gallery_unsigned(std::round(double(t->second))), 9);
    return 0;
}

double grain_contrast_gain(uint32_t kind, double c) {
    if (kind == 0 || kind == 1 || kind == 2 || kind == 7) {
        // Contrast 50 gives 1 and 75 gives 2; the fixed 1e9 avoids dividing by zero at 100.
        if (c <= 50.0) return std::max(c, 4.0) / 50.0;
        if (c < 100.0) return 50.0 / (100.0 - c);
        return 1e9;
    }
    const double r = std::fmod(c, 2.0);
    // An odd contrast moves to an even one: 25 becomes 26 for kind 3 but 24 for kind 4.
    const double even = ((kind == 3 || kind == 9) && c < 50.0) ? c + r : c - r;
    return even < 100.0 ? 100.0 / (100.0 - even) : 1e9;
}

}  // namespace orvane
