#pragma once
// Reading one effect instance of a layer style back as the parameters of its dialog,
// so that the dialog opens on the layer's current values.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

// Keys in the order of the effect record's parameter table; each key is a static text.
using StyleEffectParamList = std::vector<std::pair<std::string_view, float>>;

// The parameters of the named instance (the id may carry "#" and a number), in dialog
// units: fractions × 100, blend mode as its option index, flags 0 or 1, pattern names
// as library positions; an absent part (a bevel's texture) gives the values of a new one.
// Every row of the record's table, also one the effect's own list leaves out (an inner
// shadow's knocks_out, an outer glow's source), but never a "gradient" key, so a dialog
// starts at "Current". None when the id names no effect or the instance is absent.
std::optional<StyleEffectParamList> style_effect_params(const LayerStyle& style,
                                                        std::string_view instance_id);

// The list as a parameter map.
ParamMap to_param_map(const StyleEffectParamList& list);

// The option index of a blend mode: Normal and Pass Through 0, every other mode its
// code − 1.
float blend_option_of(BlendMode mode);

}  // namespace orvane
