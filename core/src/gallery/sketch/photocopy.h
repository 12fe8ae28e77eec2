#pragma once
// Photocopy: ink where a pixel's near grey is darker than its wide surroundings.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// detail n ≥ 1 the radius of the two wide means, darkness d the gain on the difference.
GalleryPixels apply_photocopy(const GalleryBuffer& buffer, uint32_t detail, float darkness,
                              const OpContext& context);

}  // namespace orvane
