#pragma once
// Water Paper: random paper fibres scattered over the work rectangle lift each pixel's
// value, with brightness and contrast, while the pixel keeps its hue and saturation.
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// The contrast factor: max(c, 4) / 50 up to 50, else 50 / max(100 − c, 0.5).
float water_paper_contrast(float contrast);

// The fibre map over W (W's width × height, row-major) for the fibre length K.
std::vector<float> water_paper_fibres(int32_t width, int32_t height, float fiber_length);

// fiber_length 3 … 50, brightness and contrast 0 … 100; pixels outside W are kept.
GalleryPixels apply_water_paper(const GalleryBuffer& buffer, const Rect& work, float fiber_length,
                                float brightness, float contrast);

}  // namespace orvane
