#pragma once
// Bas Relief: a low relief of the blurred grey lit from one of eight directions, painted
// from the foreground (shadows) to the background colour (lights).
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "gallery/gallery_params.h"
#include "ops/op_kernel.h"

namespace orvane {

// detail and smoothness 1 … 15; W the work rectangle the flat-ground ramps run across.
GalleryPixels apply_bas_relief(const GalleryBuffer& buffer, uint32_t detail, uint32_t smoothness, LightStep light,
                               const Rect& work, const OpContext& context);

// Two box means of window n (n div 2 before, the rest after); n < 2 leaves the plane.
std::vector<uint32_t> box_blur_u32_twice(std::vector<uint32_t> plane, int32_t width, int32_t height, uint32_t n);

}  // namespace orvane
