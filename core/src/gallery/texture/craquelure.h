#pragma once
// Craquelure: a network of dashed hairline cracks over the work rectangle, with small
// diamonds at some crossings and some small cells filled in, shaded by the tile relief.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// The crack mask of a w × h rectangle (1 on a crack) for the spacing.
std::vector<uint8_t> craquelure_mask(int32_t width, int32_t height, int32_t spacing);

GalleryPixels apply_craquelure(const GalleryBuffer& buffer, const Rect& work, int32_t spacing, float depth,
                               float brightness);

}  // namespace orvane
