/*
 * Carries brush settings between presets and the state the tools use: the sampled tip, the size
 * and hardness options, and the angle and roundness of the dynamics. Applying a preset overwrites
 * that state, then records the preset and saves; describing the brush only reads it.
 */
#include "tools/brush_preset_use.h"

#include <algorithm>
#include <cmath>

#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "settings/brush_presets.h"
#include "settings/brush_sets.h"

namespace orvane {

void apply_brush_preset(App& app, const BrushPreset& preset) {
    const BrushPreset chosen = preset;  // `preset` may be an entry of a list changed below
    app.tool_input.sampled_tip = preset_tip_index(chosen, brush_library_names());
    app.tool_options.brush[0] = brush_preset_size(chosen, app.tool_options.brush[0]);
    // A preset with a tip leaves the hardness option alone; without one, a hardness of 1.4 becomes
    // 1.
    if (!chosen.tip) app.tool_options.brush[1] = std::clamp(chosen.hardness, 0.f, 1.f);
    app.tools.dynamics.angle = chosen.angle;
    app.tools.dynamics.roundness = chosen.roundness;
    note_recent_brush(app.run.settings.recent_brushes, chosen);
    app.brush_picker.current_preset = chosen;
    app.save_settings_unless_frozen();
}

BrushPreset preset_from_current_brush(const App& app) {
    BrushPreset p;
    const auto names = brush_library_names();
    // An index past the library's end is treated as no tip, which avoids reading outside `names`.
    if (app.tool_input.sampled_tip && *app.tool_input.sampled_tip < names.size())
        p.tip = names[*app.tool_input.sampled_tip];
    const float hardness = app.tool_options.brush[1];
    if (app.brush_picker.current_preset)
        p.name = brush_preset_display_name(*app.brush_picker.current_preset);
    else if (p.tip)
        p.name = translate(*p.tip);
    else
        p.name = translate(hardness >= 0.5f ? "Hard Round" : "Soft Round");
    p.size = app.tool_options.brush[0];
    p.hardness = hardness;
    p.angle = app.tools.dynamics.angle;
    p.roundness = app.tools.dynamics.roundness;
    return p;
}

}  // namespace orvane
