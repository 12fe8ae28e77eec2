#pragma once
// Cutout: brightness quantised into a few levels, connected areas of one level found, the
// small ones merged into their strongest neighbour, and every area painted with the mean
// colour of its pixels, its borders softened by a 1-4-1 kernel.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// The brightness step of L levels: round(256 / L).
uint32_t cutout_level_step(uint32_t levels);
// The level of a colour sum: min(ceil(s / 3) div step, L − 1).
uint32_t cutout_level(uint32_t colour_sum, uint32_t levels);
// The area a region must exceed to stay: (2^(min(s, 8) − 1) + 0.5)² from simplicity 4 on,
// 30.25 below.
double cutout_merge_threshold(int32_t simplicity);

GalleryPixels apply_cutout(const GalleryBuffer& buffer, uint32_t levels, int32_t simplicity);

}  // namespace orvane
