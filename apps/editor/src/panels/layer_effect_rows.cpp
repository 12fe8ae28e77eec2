/*
 * Draws the effect sub-rows of one layer and turns their responses into commands or the start of
 * an effect drag. The drag is kept in app.layers_panel.effect_drag, shared by all layers, and a
 * new one is taken up when none is under way.
 */
#include "panels/layer_effect_rows.h"

#include <imgui.h>

#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "panels/layer_sub_row.h"

namespace orvane {

void draw_effect_rows(App& app, const LayerRow& row) {
    if (!row.effects) return;
    const EffectRows& fx = *row.effects;
    const float indent = kDepthIndent * float(row.depth);
    const std::string layer = std::to_string(row.id.value);
    const std::string prefix = "layers.effect.visible." + layer + ".";
    auto& drag = app.layers_panel.effect_drag;
    const SubRowResponse header =
        draw_layer_sub_row("effects", 50.f + indent, translate("Effects"), fx.effects_on, fx.effects_on);
    // Asks for the opposite of what is shown: layer 7 with its effects on queues
    // "layers.effect.visible.7.0".
    if (header.eye_clicked) app.input.pending_commands.push_back(prefix + (fx.effects_on ? "0" : "1"));
    // A drag without a key stands for the header, one with a key for a single effect.
    if (header.drag_started && !drag) drag = std::pair{row.id, std::optional<std::string>()};
    for (size_t i = 0; i < fx.effects.size(); ++i) {
        const EffectRow& e = fx.effects[i];
        ImGui::PushID(int(i));
        const SubRowResponse r = draw_layer_sub_row("effect", 62.f + indent, translate(e.label), fx.effects_on, e.visible);
        if (r.eye_clicked) app.input.pending_commands.push_back(prefix + (e.visible ? "0" : "1") + "." + std::to_string(i));
        else if (r.double_clicked) app.input.pending_commands.push_back("layers.effect.edit." + layer + "." + std::to_string(i));
        // The key is a view in a row rebuilt every frame, so the drag keeps its own string.
        if (r.drag_started && !drag) drag = std::pair{row.id, std::optional<std::string>(e.key)};
        ImGui::PopID();
    }
}

}  // namespace orvane
