#pragma once
// Plaster: the thresholded grey smoothed into rounded shapes, lit from one of eight
// directions and painted from the foreground to the background colour.
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "gallery/gallery_params.h"
#include "ops/op_kernel.h"

namespace orvane {

// The grey level the shapes start at: clamp(trunc(b × 5.1) − 2, 0, 252) in floats.
int32_t plaster_threshold(int32_t balance);

// balance as rounded, smoothness 1 … 15, W the rectangle the flat-ground ramps run across.
GalleryPixels apply_plaster(const GalleryBuffer& buffer, int32_t balance, uint32_t smoothness, LightStep light,
                            const Rect& work, const OpContext& context);

}  // namespace orvane
