#pragma once
// The pixel rules of the tools that change the colours already on the layer: Dodge, Burn
// and Sponge. Each takes the stroke-start pixel and the paint alpha.
#include "paint/brush_params.h"
#include "pixels/pixel.h"

namespace orvane {

// Dodge (lighten) or Burn (darken) by half the paint alpha, weighted by the tone range
// (0 shadows, 1 midtones, 2 highlights), per channel or, protecting tones, on the luma.
Rgba dodge_burn_pixel(const Rgba& o, float alpha, bool dodge, uint8_t tone_range, bool protect_tones);

// Sponge: 60 % of the paint alpha towards the luma (desaturate) or away from it (mode 1,
// saturate; with vibrance, saturated colours move less and no channel clips).
Rgba sponge_pixel(const Rgba& o, float alpha, uint8_t mode, bool vibrance);

}  // namespace orvane
