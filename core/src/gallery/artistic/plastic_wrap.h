#pragma once
// Plastic Wrap: a highlight that peaks at the work rectangle's centre on flat ground and
// follows the slopes of the blurred luminance elsewhere, blended over the colours.
#include <cstdint>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

struct PlasticWrapSettings {
    double highlight = 0.0;
    uint32_t detail = 1;
    uint32_t smoothness = 1;
    Rect work;    // W: the target clipped to the selection's coverage
    Rect target;  // T
};

GalleryPixels apply_plastic_wrap(const GalleryBuffer& buffer, const PlasticWrapSettings& settings);

}  // namespace orvane
