#pragma once
// The keys that set a property of the active layer: an opacity digit with a tool that does
// not paint, and Alt+Shift with a blend mode letter, "-" or "=". Each change is one
// "Layer Properties" step; a refusal becomes an alert.
#include <optional>
#include <string_view>

#include "pixels/blend/blend_mode.h"

namespace orvane {

class App;

// The active layer's opacity becomes `opacity` (a mask or a filter mask gives its owner's).
void set_active_layer_opacity_by_key(App& app, float opacity);

// The blend mode a letter names (Q "behind" is 29, R "clear" 30: no layer mode), or
// none for a name that is no blend mode key.
std::optional<int> blend_mode_key_code(std::string_view name);

// Alt+Shift with `name`: the active layer's blend mode, or the gradient tool's painting
// mode while the gradient tool is active. Nothing for a name that is no blend mode key.
void apply_blend_mode_key(App& app, std::string_view name);

}  // namespace orvane
