#pragma once
// Hue/Saturation as an adjustment: its settings read from the parameter map (the seven
// ranges, the edited one from the plain keys, colorize), and the pixel function that
// either colorizes or shifts hue, lightness and saturation, weighted per hue range.
#include <array>
#include <cstdint>
#include <vector>

#include "model/param_map.h"
#include "pixels/pixel.h"

namespace orvane {

// One colour range taking part: its (hue, saturation, lightness) as stored (degrees,
// percent, percent) and its four hue limits in degrees.
struct HueSatRange {
    float hue = 0.f, saturation = 0.f, lightness = 0.f;
    float r0 = 0.f, r1 = 0.f, r2 = 0.f, r3 = 0.f;
};

// Range names in order: "master", "reds", "yellows", "greens", "cyans", "blues", "magentas".
inline constexpr std::array<const char*, 7> kHueSatRangeNames{"master", "reds",  "yellows", "greens",
                                                              "cyans",  "blues", "magentas"};
using HueSatTriples = std::array<std::array<float, 3>, 7>;

// The ranges 1 … 6 whose triple is not all exactly 0, with their limits "<name>_r0" …
// "<name>_r3" (absent: 0); empty with colorize on.
std::vector<HueSatRange> collect_hue_sat_ranges(bool colorize, const HueSatTriples& triples, const ParamMap& params);

struct HueSatSettings {
    bool colorize = false;
    // Colorize: hue in whole degrees, saturation S (0 … 1), lightness shift A (8-bit steps).
    int32_t colorize_hue = 0;
    float colorize_saturation = 0.f;
    float colorize_lightness = 0.f;
    // Otherwise: master hue (turns), saturation and lightness (fractions), the ranges.
    float hue = 0.f;
    float saturation = 0.f;
    float lightness = 0.f;
    std::vector<HueSatRange> ranges;
};

// From the resolved map: "edit" picks the range whose values come from "hue",
// "saturation", "lightness"; the others from "<range>_hue" …; "colorize", "colorize_exact".
HueSatSettings hue_saturation_settings(const ParamMap& params);

Rgba hue_saturation_adjust_pixel(const HueSatSettings& settings, const Rgba& p);

}  // namespace orvane
