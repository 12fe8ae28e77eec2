/*
 * Maps the older kind number to an option place through a table, and leaves an existing "grain"
 * alone, so a second run changes nothing.
 */
#include "gallery/texture/grain_type_upgrade.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane {

void upgrade_grain_type_param(std::string_view op, ParamMap& params) {
    if (op != "filter.texture.grain" || params.count("grain") != 0) return;
    const auto type = params.find("type");
    if (type == params.end()) return;
    static constexpr std::array<float, 9> kGrainOfKind = {0.f, 1.f, 3.f, 4.f, 7.f, 8.f, 5.f, 2.f, 6.f};
    const double rounded = std::round(double(type->second));
    const double t = std::isnan(rounded) || rounded < 0.0 ? 0.0 : rounded;
    // 2.4 rounds to 2 and gives 3; NaN and negatives read entry 0.
    params["grain"] = t > 8.0 ? 9.f : kGrainOfKind[size_t(t)];
}

}  // namespace orvane
