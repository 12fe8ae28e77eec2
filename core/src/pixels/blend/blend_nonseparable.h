#pragma once
// Hue, Saturation, Color and Luminosity: the modes that mix whole colours rather than
// channels, with the luminosity weights 0.30, 0.59, 0.11.
#include "pixels/blend/blend_mode.h"
#include "pixels/rgb.h"

namespace orvane {

// The colour with saturation (max − min) s, keeping its hue; a grey gives black.
Rgb set_saturation(const Rgb& c, float s);

// The colour moved to luminosity l, brought back into 0 … 1 around its own luminosity.
Rgb set_luminosity_float(const Rgb& c, float l);

// The 8-bit form: the colour's luminosity measured in integers; clipping around l with the
// channels below l raised by one level.
Rgb set_luminosity_exact(const Rgb& c, float l);

// The exact form on the colour rounded to 8-bit levels when l is 8-bit exact, else the float form.
Rgb set_luminosity_clip(const Rgb& c, float l);

// One of Hue, Saturation, Color, Luminosity; the integer path when all six channels are 8-bit
// exact. Any other mode returns the source.
Rgb blend_nonseparable(BlendMode mode, const Rgb& backdrop, const Rgb& source);

}  // namespace orvane
