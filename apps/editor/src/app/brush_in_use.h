#pragma once
// The brush the painting tools and the Brush Settings preview build their strokes from:
// the dynamics with their pattern, second tip and background resolved, and the key
// text that changes whenever anything a stroke is built from changes.
#include <string>

#include "paint/brush_params.h"

namespace orvane {

class App;

// A copy of the options' dynamics: the chosen pattern copied while Texture is on, the
// library brush of the second tip while Dual Brush is on (none when an index is out of
// range), the background the current background colour.
BrushDynamics current_brush_dynamics(const App& app);

// Every dynamics field, then size, hardness, spacing, smoothing, the foreground and the
// chosen tip, joined by "|".
std::string brush_change_key(const App& app);

}  // namespace orvane
