/*
 * Keeps the recent list free of repeats, renames matching presets in both lists, and turns stored
 * sizes into usable values.
 */
#include "settings/brush_presets.h"

#include <algorithm>
#include <cmath>

namespace orvane {

void note_recent_brush(std::vector<BrushPreset>& recent, const BrushPreset& chosen) {
    // Erasing before inserting makes a repeated choice move to the front, so it pushes no other
    // entry off the end.
    std::erase(recent, chosen);
    recent.insert(recent.begin(), chosen);
    if (recent.size() > kRecentBrushes) recent.resize(kRecentBrushes);
}

void rename_brush_preset(std::vector<BrushPreset>& saved, std::vector<BrushPreset>& recent,
                         const BrushPreset& preset, const std::string& name) {
    const BrushPreset old = preset;  // `preset` may be an entry of either list
    for (auto* list : {&saved, &recent})
        for (BrushPreset& p : *list)
            if (p == old) p.name = name;
}

float brush_preset_size(const BrushPreset& preset, float current) {
    // The finite test comes first because clamping does not turn a NaN into a number.
    if (!preset.size || !std::isfinite(*preset.size)) return current;
    return std::clamp(*preset.size, 1.f, 5000.f);
}

std::string tool_preset_row(const ToolPreset& preset, const std::string& tool_label) {
    // A size of 12.5 shows as 13, and a non-finite one as 0.
    const double size = std::isfinite(preset.size) ? std::round(double(preset.size)) : 0.0;
    return preset.name + "  \xC2\xB7  " + tool_label + " " + std::to_string(int64_t(size)) + " px";
}

}  // namespace orvane
