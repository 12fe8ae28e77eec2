#pragma once
// The relief shading of Mosaic Tiles' grout and Craquelure's cracks: the masked pixels of
// a value map sink by `depth` (less for bright values as `lighten` grows), and each pixel
// of the work rectangle takes the row below minus the row above plus its centre as its
// new HSV value, keeping hue and saturation.
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// `mask` holds work.width × work.height bytes (1 on grout or crack). With `median` the
// value map is the 5 × 5 median of the values. Pixels outside `work` keep their input.
// Under a raised stop flag it may end early with an empty buffer (the driver drops it).
GalleryPixels mosaic_tile_relief(const GalleryBuffer& buffer, const Rect& work, std::span<const uint8_t> mask,
                                 bool median, float depth, float lighten);

}  // namespace orvane
