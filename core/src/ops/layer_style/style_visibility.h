#pragma once
// Which part of a layer style is drawn, and how far its effects reach. The other
// operations on a style's effect instances are in composite/style_effect_list.h.
#include <cstdint>
#include <optional>

#include "model/layer_style.h"

namespace orvane {

// The style to draw: none when hidden; otherwise a copy without the instances listed in
// `off` (taken out highest instance number first, so removing a later copy never
// shifts an earlier one), with `off` emptied; none when nothing is left.
std::optional<LayerStyle> visible_style(const LayerStyle& style);
std::optional<LayerStyle> visible_style(const std::optional<LayerStyle>& style);

// How many pixels the effects reach beyond the layer's pixels: the largest of 0 and,
// over every instance, drop shadow distance + size + 2, outer glow size + 2, stroke
// size + 2, bevel size + soften + 2 (NaN values passed over), rounded up and saturated.
// Inner effects do not count.
int32_t style_effect_margin(const LayerStyle& style);

// How far beyond the layer's edge its interior effects read the transparent pixels they
// are drawn from: inner shadow distance + size + 2, inner glow size + 2, satin distance +
// size + 2 (NaN values passed over), rounded up and saturated. A picture drawn over a
// rectangle that cuts nearer than this to a layer's edge loses those effects there.
int32_t interior_effect_reach(const LayerStyle& style);

}  // namespace orvane
