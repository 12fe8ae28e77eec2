#pragma once
// Diffuse Glow: the background colour mixed into the picture where its twice-blurred
// luminance is bright, with an optional grain.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

// The glow factor of "glow" and the clear factor of "clear" (integers).
double diffuse_glow_factor(int32_t glow);
double diffuse_clear_factor(int32_t clear);

// New pixels; graininess 0 draws no noise.
std::vector<float> apply_diffuse_glow(const GalleryBuffer& buffer, float graininess, int32_t glow, int32_t clear,
                                      const Rgb& background);

}  // namespace orvane
