#pragma once
// Rough Pastels: where the texture's relief is lit, the colour is smeared along the stroke
// kernel's diagonal taps and its contrast raised around the middle.
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"

namespace orvane {

GalleryPixels apply_rough_pastels(const GalleryBuffer& buffer, const GalleryTextureState& texture, float length,
                                  float detail);

}  // namespace orvane
