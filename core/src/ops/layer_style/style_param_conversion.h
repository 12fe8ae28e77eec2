#pragma once
// Turning a Layer Style dialog's parameter map (dialog units: percent, degrees, pixels,
// option indices) into the effect record of a layer style, by the effect record's
// parameter table (effect_param_tables.h).
#include <optional>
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

struct ChosenColor {
    Rgb color;
    ColorChoice choice = ColorChoice::Black;
};

// An effect colour from a choice key and three component keys: black with choice 0
// when the choice key is missing; choice bytes without a colour of their own give black.
ChosenColor effect_color_from_params(const ParamMap& params, std::string_view choice_key,
                                     std::string_view r_key, std::string_view g_key,
                                     std::string_view b_key, const Rgb& foreground,
                                     const Rgb& background);

// The blend mode of an effect blend option: 0 Normal, 1 … 26 the modes after Pass
// Through, anything else Normal.
BlendMode blend_mode_from_option(float value);

}  // namespace orvane
