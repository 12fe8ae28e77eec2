#pragma once
// Which part of a layer style is drawn, and how far its effects reach.
#include <cstdint>
#include <optional>

#include "composite/layer_style.h"

namespace orvane {

// The style to draw: none when hidden, or when nothing is left once the instances
// listed in `off` are taken out.
std::optional<LayerStyle> visible_style(const LayerStyle& style);
std::optional<LayerStyle> visible_style(const std::optional<LayerStyle>& style);

// How many pixels the effects reach beyond the layer's pixels (drop shadows, outer
// glow, strokes and bevel); inner effects do not count.
int32_t style_effect_margin(const LayerStyle& style);

}  // namespace orvane
