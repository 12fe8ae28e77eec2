#pragma once
// Putting one straight-alpha pixel onto another with a blend mode and an opacity.
#include "pixels/blend/blend_mode.h"
#include "pixels/pixel.h"

namespace orvane {

void blend_pixel_over(Rgba& dst, const Rgba& src, BlendMode mode, float opacity);
void blend_pixel_over_unit(Rgba& dst, const Rgba& src, BlendMode mode);
void blend_pixel_with_coverage(Rgba& dst, const Rgba& src, BlendMode mode, float weight);
bool blend_pixel_special_fill_exact(Rgba& dst, const Rgba& src, BlendMode mode);

}  // namespace orvane
