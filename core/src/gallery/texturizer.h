#pragma once
// Texturizer: the texture's relief added to every straight colour channel in 1/255 steps.
#include <vector>

#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"

namespace orvane {

// New pixels: each channel clamp(round(255 c) + relief at the pixel, 0, 255) / 255,
// premultiplied again; transparent pixels become zeros, alpha is kept.
GalleryPixels apply_texturizer(const GalleryBuffer& buffer, const GalleryTextureState& texture);

}  // namespace orvane
