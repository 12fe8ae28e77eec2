#pragma once
// Conté Crayon: a mid-grey ground pulled towards the foreground colour in the dark parts
// and the background colour in the light ones, both raised or lowered by a texture.
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"
#include "ops/op_kernel.h"

namespace orvane {

// fg_level and bg_level 1 … 15 (gains 4.75 − 0.25 × level).
GalleryPixels apply_conte_crayon(const GalleryBuffer& buffer, const GalleryTextureState& texture, float fg_level,
                                 float bg_level, const OpContext& context);

}  // namespace orvane
