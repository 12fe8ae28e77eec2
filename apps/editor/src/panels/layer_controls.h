#pragma once
// The controls above the Layers rows: the blend-mode box and the opacity field of the
// active row's layer, and the fill field of every target layer. Each commit is one
// command id (one history step per gesture).
#include <optional>

#include "base/layer_id.h"

namespace orvane {

class App;
class Layer;

// `layer` is the active row's layer (none: the row is dimmed, Normal and 100 %).
void draw_blend_opacity_row(App& app, std::optional<LayerId> row, const Layer* layer);
void draw_fill_field(App& app, std::optional<LayerId> row, const Layer* layer);

// The blend mode's English name by number (0 Normal, 1 Pass Through … 27 Luminosity).
const char* blend_mode_name(uint8_t mode);

}  // namespace orvane
