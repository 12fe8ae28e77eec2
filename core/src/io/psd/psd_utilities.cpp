/*
 * Holds small helpers for names, messages, default parameters and rectangle edges; they keep no
 * state and do not call one another.
 */
#include "io/psd/psd_utilities.h"

#include <cstdint>

namespace orvane {

std::string plain_preset_name(std::string_view text) {
    // Only the last "=" counts, so "a=b=c" gives "c".
    const size_t eq = text.rfind('=');
    return std::string(eq == std::string_view::npos ? text : text.substr(eq + 1));
}

void warn_unknown_blend_mode(std::vector<std::string>& warnings, std::string_view layer_name) {
    warnings.push_back("layer '" + std::string(layer_name) + "' has an unknown blend mode");
}

CoreError update_missing_file_error(std::string_view file_name, const CoreError&) {
    return CoreError::format("update: " + std::string(file_name) + " is missing");
}

ParamMap default_op_param_map(const OpSpec& spec) { return resolve_op_params(spec.params, {}); }

float rect_edge_coordinate(std::string_view edge, const Rect& rect) {
    // The far edges wrap in 32 bits as the layer commands' own copy does.
    const auto wrapped = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); };
    if (edge == "left") return float(rect.x);
    if (edge == "top") return float(rect.y);
    // Added as unsigned, since signed overflow would be undefined behaviour.
    if (edge == "right") return float(wrapped(rect.x, rect.width));
    // Halving in float keeps the half pixel: x 10 with width 5 gives 12.5, where integer division
    // would give 12.
    if (edge == "hcenter") return float(rect.x) + float(uint32_t(rect.width)) * 0.5f;
    if (edge == "vcenter") return float(rect.y) + float(uint32_t(rect.height)) * 0.5f;
    return float(wrapped(rect.y, rect.height));
}

}  // namespace orvane
