#pragma once
// The brush picker's saved presets and recently used brushes, and the Tool Presets list:
// the rules of the lists the panels call.
#include <string>
#include <vector>

#include "settings/saved_records.h"

namespace orvane {

inline constexpr size_t kRecentBrushes = 8;

// A chosen preset goes to the front of recent_brushes, every equal entry removed first,
// and the list is cut to eight.
void note_recent_brush(std::vector<BrushPreset>& recent, const BrushPreset& chosen);

// Gives `name` to every entry of both lists equal to `preset` (all six values).
void rename_brush_preset(std::vector<BrushPreset>& saved, std::vector<BrushPreset>& recent,
                         const BrushPreset& preset, const std::string& name);

// The brush size a preset gives: its size clamped to 1 … 5000, else the current size.
float brush_preset_size(const BrushPreset& preset, float current);

// "Name  ·  Label 12 px", with the tool's label as the Tool Presets panel lists it.
std::string tool_preset_row(const ToolPreset& preset, const std::string& tool_label);

}  // namespace orvane
