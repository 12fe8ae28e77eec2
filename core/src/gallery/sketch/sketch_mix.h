#pragma once
// The last pass of the two-colour sketches: every pixel becomes from + t × (to − from) by
// its own amount t, premultiplied by its alpha, which is kept.
#include <span>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

// New pixels from the buffer's alphas and one amount per pixel; a clear pixel gives zeros.
GalleryPixels mix_two_colours(const GalleryBuffer& buffer, std::span<const float> amount, Rgb from, Rgb to);

}  // namespace orvane
