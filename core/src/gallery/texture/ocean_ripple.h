#pragma once
// Ocean Ripple: every pixel copied from a source moved by the gradients of a smooth random
// field, the sources held inside the work rectangle.
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"

namespace orvane {

// The quantile shape of a normalised gradient z (the standard normal's distribution at z
// read through the ripple quantile table).
double ripple_shape(double z);

// New pixels for ripple size s (1 … 15) and magnitude m (0 … 20); `work` in document
// coordinates.
std::vector<float> apply_ocean_ripple(const GalleryBuffer& buffer, double size, double magnitude, const Rect& work);

}  // namespace orvane
