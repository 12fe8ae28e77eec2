#include "panels/layer_effect_rows.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kSubRowText = 11.5f;

ImU32 col(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

bool inside(ImVec2 p, ImVec2 a, ImVec2 b) { return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y; }

// One sub-row, its eye centred `item_x_offset` right of the list's left edge. Returns
// whether its eye box was clicked.
bool effect_sub_row(const char* id, float item_x_offset, const std::string& text, bool section_on, bool item_on) {
    const ImVec2 tl = ImGui::GetCursorScreenPos();
    const float width = std::max(1.f, ImGui::GetContentRegionAvail().x);
    ImGui::InvisibleButton(id, ImVec2(width, kEffectRowHeight));
    const bool clicked = ui::item_clicked();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float cy = tl.y + kEffectRowHeight / 2.f, x = tl.x + item_x_offset;
    if (ImGui::IsItemHovered()) dl->AddRectFilled(tl, ImVec2(tl.x + width, tl.y + kEffectRowHeight), col(kHoverFill));
    if (item_on) {
        dl->AddCircle(ImVec2(x, cy), 3.5f, col(kNormalText), 12, 1.f);
        dl->AddCircleFilled(ImVec2(x, cy), 1.4f, col(kNormalText), 8);
    }
    dl->AddText(ImGui::GetFont(), kSubRowText, ImVec2(x + 15.f, cy - kSubRowText / 2.f),
                col(section_on && item_on ? kNormalText : kDimmedText), text.c_str());
    const ImVec2 p = ImGui::GetIO().MouseClickedPos[ImGuiMouseButton_Left];
    return clicked && inside(p, ImVec2(x - 9.f, cy - 9.f), ImVec2(x + 9.f, cy + 9.f));
}

}  // namespace

void draw_effect_rows(App& app, const LayerRow& row) {
    if (!row.effects) return;
    const EffectRows& fx = *row.effects;
    const float indent = kDepthIndent * float(row.depth);
    const std::string prefix = "layers.effect.visible." + std::to_string(row.id.value) + ".";
    if (effect_sub_row("effects", 50.f + indent, translate("Effects"), fx.effects_on, fx.effects_on))
        app.input.pending_commands.push_back(prefix + (fx.effects_on ? "0" : "1"));
    for (size_t i = 0; i < fx.effects.size(); ++i) {
        const EffectRow& e = fx.effects[i];
        ImGui::PushID(int(i));
        if (effect_sub_row("effect", 62.f + indent, translate(e.label), fx.effects_on, e.visible))
            app.input.pending_commands.push_back(prefix + (e.visible ? "0" : "1") + "." + std::to_string(i));
        ImGui::PopID();
    }
}

}  // namespace orvane
