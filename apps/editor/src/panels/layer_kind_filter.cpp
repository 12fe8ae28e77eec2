#include "panels/layer_kind_filter.h"

#include <imgui.h>

#include <array>
#include <string>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "ui/layer_panel_icon.h"
#include "panels/layer_rows.h"
#include "ui/colours.h"

namespace orvane {

namespace {

// The box's entries by value; shape layers (6) have no entry and show "Kind".
constexpr std::array<const char*, 6> kKindTexts = {"Kind",       "Pixel Layers",  "Adjustment Layers",
                                                   "Type Layers", "Smart Objects", "Groups"};

struct KindButton {
    uint8_t kind;
    const char* icon;
    const char* tooltip;
};
constexpr std::array<KindButton, 5> kKindButtons = {{{kPixelRow, "pixel", "Filter for pixel layers"},
                                                     {kAdjustmentRow, "adjust", "Filter for adjustment layers"},
                                                     {kTypeRow, "type", "Filter for type layers"},
                                                     {kShapeRow, "shape", "Filter for shape layers"},
                                                     {kSmartRow, "smart", "Filter for smart objects"}}};

constexpr float kKindBoxWidth = 110.f, kIconButton = 20.f;

}  // namespace

void draw_layer_kind_filter(uint8_t& layer_filter) {
    const uint8_t face = layer_filter < kKindTexts.size() ? layer_filter : 0;
    ImGui::SetNextItemWidth(kKindBoxWidth);
    if (ImGui::BeginCombo("##layer kind", translate(kKindTexts[face]).c_str())) {
        for (uint8_t i = 0; i < kKindTexts.size(); ++i)
            if (ImGui::Selectable((translate(kKindTexts[i]) + "##kind" + std::to_string(i)).c_str(), i == face))
                layer_filter = i;
        ImGui::EndCombo();
    }
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (const KindButton& b : kKindButtons) {
        ImGui::SameLine(0.f, 2.f);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::PushID(b.icon);
        ImGui::InvisibleButton("kind", ImVec2(kIconButton, kIconButton));
        ImGui::PopID();
        const bool on = layer_filter == b.kind;
        const ImVec2 end(at.x + kIconButton, at.y + kIconButton);
        if (on) dl->AddRectFilled(at, end, ImGui::GetColorU32(ui::rgb_hex(kSelectedFill)), 3.f);
        else if (ImGui::IsItemHovered()) dl->AddRectFilled(at, end, ImGui::GetColorU32(ui::rgb_hex(kHoverFill)), 3.f);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(b.tooltip).c_str());
        ui::draw_layer_panel_icon(*dl, ImVec2(at.x + 2.f, at.y + 2.f), ImVec2(end.x - 2.f, end.y - 2.f), b.icon,
                         ImGui::GetColorU32(ui::rgb_hex(on ? kEmphasisText : kNormalText)));
        if (ui::item_clicked()) layer_filter = on ? 0 : b.kind;
    }
}

}  // namespace orvane
