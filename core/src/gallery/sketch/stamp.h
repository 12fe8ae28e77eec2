#pragma once
// Stamp: the grey, softened towards a rank-filtered copy, thresholded into ink with an
// edge as soft as the smoothness.
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// The threshold level of the light/dark balance D (256: everything is ink).
int32_t stamp_threshold(int32_t balance);

// balance D as rounded, smoothness σ ≥ 1 as stored.
GalleryPixels apply_stamp(const GalleryBuffer& buffer, int32_t balance, float smoothness,
                          const OpContext& context);

}  // namespace orvane
