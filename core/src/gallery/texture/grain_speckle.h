#pragma once
// Grain's Speckle: the colour's value sharpened and eroded toward the upper left into dark
// specks, each pixel keeping its hue and saturation.
#include <optional>
#include <vector>

#include "gallery/gallery_buffer.h"

namespace orvane {

// New pixels; with a gain the specks' values are contrast-stretched.
std::vector<float> apply_grain_speckle(const GalleryBuffer& buffer, double intensity, std::optional<double> gain);

}  // namespace orvane
