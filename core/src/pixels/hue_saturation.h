#pragma once
// HSL and HSV conversions and the one-pixel Hue/Saturation step. Hue is a fraction of a
// turn; channels are 0 … 1. The saturation change is computed in whole levels when the
// colour lies on the 8-bit grid, so 8-bit images give exactly reproducible levels.
#include "pixels/colour_transfer.h"
#include "pixels/pixel.h"

namespace orvane {

Rgb3 hsl_to_rgb(float hue, float saturation, float lightness);
// (hue, saturation, value); a grey has hue and saturation 0.
Rgb3 rgb_to_hsv(float r, float g, float b);
// HSV to RGB; the hue wraps into 0 … 1.
Rgb3 hsv_to_rgb(float hue, float saturation, float value);

// Hue shift h (turns), chroma shift k (−1 … 1: toward the largest or the smallest
// channel), lightness c (−1 … 1) and saturation factor s (1 unchanged), in that order;
// clamped to 0 … 1, alpha kept.
Rgba hue_saturation_pixel(const Rgba& p, float h, float k, float c, float s);

// A saturation setting p (a fraction, −1 … 1) as a factor in steps of 1/256:
// +1 gives 255, −1 gives 0.
float saturation_factor_from_percent(float p);

}  // namespace orvane
