#pragma once
// A layer style for a document reduced by 2^level a side: every length in pixels (distances,
// sizes, spreads and chokes are fractions and stay) and every pattern scale divided by
// 2^level, so the effects drawn on reduced layers stand for the reduced effects of the
// full-size ones. Noise, contours, angles and opacities stay as they are.
#include <cstdint>

#include "model/layer_style.h"

namespace orvane {

LayerStyle style_at_level(const LayerStyle& style, uint8_t level);

}  // namespace orvane
