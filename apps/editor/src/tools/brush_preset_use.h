#pragma once
// Brush presets meeting the brush in use: applying one (tip, size, hardness, tip shape,
// the recent list, the picker's current preset) and describing the brush as one.
#include "app/app.h"

namespace orvane {

// Makes `preset` the brush in use, notes it as the newest recent brush and saves the
// settings (not in windowless runs).
void apply_brush_preset(App& app, const BrushPreset& preset);

// The brush in use as a preset, named by the current preset, else by its tip, else
// "Hard Round" or "Soft Round" by the hardness.
BrushPreset preset_from_current_brush(const App& app);

}  // namespace orvane
