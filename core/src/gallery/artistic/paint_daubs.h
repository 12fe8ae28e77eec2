#pragma once
// Paint Daubs: each colour channel replaced by about the 80th percentile of its size × size
// window, then sharpened by its four-neighbour Laplacian.
#include <cstdint>

#include "gallery/gallery_buffer.h"

namespace orvane {

// The window rank of a brush size: (4 × size²) div 5 − 1, at least 0.
int32_t paint_daubs_rank(uint32_t size);

GalleryPixels apply_paint_daubs(const GalleryBuffer& buffer, uint32_t size, int32_t sharpness);

}  // namespace orvane
