#pragma once
// The grey plane Torn Edges and Graphic Pen threshold: (R + G + B) × 0.333 of the rounded
// straight channels (0 where clear), floored to whole levels.
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

std::vector<float> floored_grey_plane(const GalleryBuffer& buffer);

}  // namespace orvane
