#pragma once
// Turning a Layer Style dialog's parameter map (dialog units: percent, degrees, pixels,
// option indices) into the effect record of a layer style.
#include <optional>
#include <string>
#include <string_view>

#include "model/layer_style.h"
#include "model/param_map.h"
#include "pixels/rgb.h"

namespace orvane {

// Replaces the slot named by the effect id (one of the ten ids, exactly) with a record
// built from the map; every other slot, hidden, off and copies stay. A missing key takes
// its own fallback value (not the dialog default); any other id changes nothing.
void apply_style_effect_params(LayerStyle& style, std::string_view effect_id,
                               const ParamMap& params, const Rgb& foreground,
                               const Rgb& background);

// A drop or inner shadow from the map, its colour already resolved.
Shadow shadow_from_params(const ParamMap& params, const Rgb& color, ColorChoice choice);

// An outer or inner glow from the map; `previous_gradient` is kept for the gradient
// choice "Current".
Glow glow_from_params(const ParamMap& params, const Rgb& color, ColorChoice choice, bool center,
                      const std::optional<GradientOverlay>& previous_gradient,
                      const Rgb& foreground, const Rgb& background);

struct ChosenColor {
    Rgb color;
    ColorChoice choice = ColorChoice::Black;
};

// An effect colour from a choice key and three component keys: black with choice 0
// when the choice key is missing; choice bytes without a colour of their own give black.
ChosenColor effect_color_from_params(const ParamMap& params, const std::string& choice_key,
                                     const std::string& r_key, const std::string& g_key,
                                     const std::string& b_key, const Rgb& foreground,
                                     const Rgb& background);

// One bevel colour (highlight or shadow), as effect_color_from_params.
ChosenColor bevel_color_from_params(const ParamMap& params, const std::string& choice_key,
                                    const std::string& r_key, const std::string& g_key,
                                    const std::string& b_key, const Rgb& foreground,
                                    const Rgb& background);

// The blend mode of an effect blend option: 0 Normal, 1 … 26 the modes after Pass
// Through, anything else Normal.
BlendMode blend_mode_from_option(float value);

}  // namespace orvane
