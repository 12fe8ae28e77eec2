#pragma once
// Stained Glass: the work rectangle cut into cells around jittered seeds, each filled with
// its seed pixel's colour, with lead lines and a frame in the foreground colour and an
// optional light in the middle.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "pixels/rgb.h"

namespace orvane {

struct StainedGlassGrid {
    int32_t pitch = 0;   // c
    int32_t jitter = 0;  // P
};
StainedGlassGrid stained_glass_grid(int32_t cell_size);

// The border's half-width C and the cap V of one neighbour's share of a pixel.
float stained_glass_border_width(int32_t border);
float stained_glass_border_cap(int32_t border);

GalleryPixels apply_stained_glass(const GalleryBuffer& buffer, const Rect& work, int32_t cell_size,
                                  int32_t border, float light, const Rgb& foreground);

}  // namespace orvane
