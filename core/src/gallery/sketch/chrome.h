#pragma once
// Chrome: the image in grey, each pixel taking the blurred grey of a point thrown from
// the work rectangle's centre by the slope of the blurred luminance under it.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// detail and smoothness 0 … 10; W gives the centre, the reach and the sampling bounds.
// When W and the buffer do not overlap, the buffer comes back unchanged.
std::vector<float> apply_chrome(const GalleryBuffer& buffer, uint32_t detail, uint32_t smoothness, const Rect& work);

}  // namespace orvane
