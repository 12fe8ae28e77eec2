#pragma once
// The colour function of every blend mode: backdrop and source colour in, blended colour out.
// Alpha is not handled here.
#include "pixels/blend/blend_mode.h"
#include "pixels/rgb.h"

namespace orvane {

// The blended colour B of one pixel. Exact 8-bit inputs take the integer forms of the modes
// that have one; everything else is computed per channel in float.
Rgb blend_mode_result(BlendMode mode, const Rgb& backdrop, const Rgb& source);

// The float per-channel function of a separable mode (d backdrop, c source). Modes without a
// per-channel formula (Normal, Dissolve, the luma-choice and non-separable modes) return c.
float blend_channel_float(BlendMode mode, float d, float c);

}  // namespace orvane
