#pragma once
// Grain's Sprinkles (pixels of the background colour scattered at the intensity's rate)
// and Stippled (every pixel redrawn in the foreground or the background colour, the
// chance following its stretched brightness).
#include <vector>

#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

GalleryPixels apply_grain_sprinkles(const GalleryBuffer& buffer, const Rgb& background, double intensity,
                                    double gain);

GalleryPixels apply_grain_stippled(const GalleryBuffer& buffer, const Rgb& foreground, const Rgb& background,
                                   double intensity, double gain);

}  // namespace orvane
