#pragma once
// Chalk & Charcoal: a mid-grey ground with the dark tones in broken diagonal strokes of
// the foreground colour and the light ones in strokes of the background colour.
#include <array>
#include <cstdint>
#include <vector>

#include "gallery/gallery_buffer.h"
#include "ops/op_kernel.h"

namespace orvane {

// The tone level of an area 0 … 20 on the curve (0, 49), (3, 74), (6, 99), (12, 140), (20, 206).
float chalk_charcoal_level(float area);

// The fractional quantile of a target count q in a 256-bin histogram (255 when none).
double histogram_quantile(const std::array<uint64_t, 256>& bins, double q);

// charcoal and chalk areas 0 … 20, pressure 0 … 5.
GalleryPixels apply_chalk_charcoal(const GalleryBuffer& buffer, float charcoal, float chalk, float pressure,
                                   const OpContext& context);

}  // namespace orvane
