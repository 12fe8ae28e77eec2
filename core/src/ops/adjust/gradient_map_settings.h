#pragma once
// What Gradient Map hands its pixel pass: the gradient chosen by "gradient" (the two
// built-in ones, the custom one of the "gm_" keys, or a library entry), the interpolation
// method, dither and reverse.
#include <cstddef>
#include <cstdint>

#include "model/gradient.h"
#include "model/param_map.h"

namespace orvane {

struct GradientMapSettings {
    Gradient gradient;
    int32_t method = 0;  // the interpolation method of the gradient library
    bool dither = false;
    bool reverse = false;
};

// The dialog's method 0 … 3 as the interpolation method 1, 2, 3, 0.
int32_t gradient_map_method(float method);

// From the resolved map; the custom gradient's "gm_" keys are not part of the
// operation's description and are read from the map the caller gave
// (gradient_map_from_params; without "gm_n" "Foreground to Background"). The gradient
// is normalised, ready to sample.
GradientMapSettings gradient_map_settings(const ParamMap& resolved, const ParamMap& given);

}  // namespace orvane
