/*
 * Translates between blend mode codes, the names shown and the names saved. One table indexed by
 * code serves the name lookups in both directions. Naming an unknown code falls back to Normal,
 * while parsing an unknown name or code returns nothing, so the caller can tell.
 */
#include "pixels/blend/blend_mode.h"

#include <array>

namespace orvane {

namespace {

struct ModeNames {
    std::string_view display;
    std::string_view json;
};

// Rows must stand in enum order, for example linear_dodge at 11. A missing row still compiles: the
// later names shift and the last one is empty.
constexpr std::array<ModeNames, kBlendModeCount> kModeNames{{
    {"Normal", "normal"},
    {"Pass Through", "pass_through"},
    {"Dissolve", "dissolve"},
    {"Darken", "darken"},
    {"Multiply", "multiply"},
    {"Color Burn", "color_burn"},
    {"Linear Burn", "linear_burn"},
    {"Darker Color", "darker_color"},
    {"Lighten", "lighten"},
    {"Screen", "screen"},
    {"Color Dodge", "color_dodge"},
    {"Linear Dodge (Add)", "linear_dodge"},
    {"Lighter Color", "lighter_color"},
    {"Overlay", "overlay"},
    {"Soft Light", "soft_light"},
    {"Hard Light", "hard_light"},
    {"Vivid Light", "vivid_light"},
    {"Linear Light", "linear_light"},
    {"Pin Light", "pin_light"},
    {"Hard Mix", "hard_mix"},
    {"Difference", "difference"},
    {"Exclusion", "exclusion"},
    {"Subtract", "subtract"},
    {"Divide", "divide"},
    {"Hue", "hue"},
    {"Saturation", "saturation"},
    {"Color", "color"},
    {"Luminosity", "luminosity"},
}};

const ModeNames& names_of(BlendMode mode) {
    // The enum can hold any uint8_t value, so a code such as 200 must be checked before indexing.
    const auto code = size_t(mode);
    return code < kModeNames.size() ? kModeNames[code] : kModeNames[0];
}

}  // namespace

std::string_view blend_mode_display_name(BlendMode mode) { return names_of(mode).display; }

std::string_view blend_mode_json_name(BlendMode mode) { return names_of(mode).json; }

std::optional<BlendMode> blend_mode_from_name(std::string_view name) {
    for (size_t i = 0; i < kModeNames.size(); ++i) {
        if (kModeNames[i].json == name) return BlendMode(i);
    }
    return std::nullopt;
}

std::optional<BlendMode> blend_mode_from_code(int code) {
    // Checked as an int, before narrowing: 256 cast to the enum would wrap to 0, Normal.
    if (code < 0 || code >= kBlendModeCount) return std::nullopt;
    return BlendMode(code);
}

}  // namespace orvane
