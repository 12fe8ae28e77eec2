#pragma once
// Grain's Horizontal and Vertical kinds: a noisy grey drawn in contrast-stretched blocks
// along rows (or columns), recoloured with the twice-smoothed colour's hue.
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// New pixels; `vertical` streaks along columns. Intensity 0 … 100 sets the noise, `gain`
// the contrast of the blocks (grain_contrast_gain).
std::vector<float> grain_streaks(const GalleryBuffer& buffer, bool vertical, double intensity, double gain);

}  // namespace orvane
