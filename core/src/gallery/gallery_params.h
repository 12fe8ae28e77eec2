#pragma once
// How the gallery reads its filters' parameters: a missing key is 0 (not the default),
// values are rounded half away from zero before they are clamped, and integer
// conversions truncate and saturate (NaN gives 0).
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/param_map.h"

namespace orvane {

// The stored value, or 0 when the map lacks the key.
float gallery_param_or_zero(const ParamMap& params, std::string_view key);

// Saturating conversions of a (rounded) value.
uint32_t gallery_unsigned(double v);
int32_t gallery_signed(double v);

// A light direction of the "light" options, y growing downward: 0 Bottom (0, 1) …
// 7 Bottom Right (1, 1); indices above 7 count as 7.
struct LightStep {
    int32_t dx = 0;
    int32_t dy = 1;
};
LightStep light_step(uint32_t index);

// Grain's internal kind 0 … 9 (0 Regular, 1 Soft, 2 Clumped, 3 Contrasty, 4 Horizontal,
// 5 Vertical, 6 Enlarged, 7 Sprinkles, 8 Stippled, 9 Speckle): from "grain" through the
// option order, else "type" itself, else 0.
uint32_t grain_kind_param(const ParamMap& params);

// The contrast gain of a grain kind for the rounded contrast c.
double grain_contrast_gain(uint32_t kind, double contrast);

}  // namespace orvane
