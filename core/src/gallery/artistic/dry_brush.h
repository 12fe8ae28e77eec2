#pragma once
// Dry Brush: each colour channel takes a low or a high rank of its window, the high one
// where the surrounding brightness's mean lies below its median.
#include <cstdint>

#include "gallery/gallery_buffer.h"

namespace orvane {

// The windows and the two ranks of the settings.
struct DryBrushWindows {
    int32_t tone = 5;   // nb = size + 5
    int32_t paint = 5;  // nc = max(15 − detail, 1)
    int32_t lo = 0;
    int32_t hi = 0;
};
DryBrushWindows dry_brush_windows(uint32_t size, uint32_t detail, int32_t texture);

GalleryPixels apply_dry_brush(const GalleryBuffer& buffer, uint32_t size, uint32_t detail, int32_t texture);

}  // namespace orvane
