/*
 * Draws the kind box and the toggle buttons over one shared value, the caller's `layer_filter`.
 * Both read it afresh each frame and write it on a click, so they stay in step with no state of
 * their own.
 */
#include "panels/layer_kind_filter.h"

#include <imgui.h>

#include <array>
#include <string>

#include "base/text/text_lookup.h"
#include "panels/layer_icon_buttons.h"
#include "panels/layer_rows.h"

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
// The button values come from the row kind constants, so this order affects just the layout.
constexpr std::array<KindButton, 5> kKindButtons = {{{kPixelRow, "pixel", "Filter for pixel layers"},
                                                     {kAdjustmentRow, "adjust", "Filter for adjustment layers"},
                                                     {kTypeRow, "type", "Filter for type layers"},
                                                     {kShapeRow, "shape", "Filter for shape layers"},
                                                     {kSmartRow, "smart", "Filter for smart objects"}}};

constexpr float kKindBoxWidth = 110.f;

}  // namespace

void draw_layer_kind_filter(uint8_t& layer_filter) {
    // A shape filter of 6 lies past the six texts and falls back to entry 0, while its button
    // below is still lit.
    const uint8_t face = layer_filter < kKindTexts.size() ? layer_filter : 0;
    ImGui::SetNextItemWidth(kKindBoxWidth);
    if (ImGui::BeginCombo("##layer kind", translate(kKindTexts[face]).c_str())) {
        // The index is stored as the filter, so the texts must stay in the order of the row kinds:
        // "Type Layers" is entry 3, as kTypeRow is.
        for (uint8_t i = 0; i < kKindTexts.size(); ++i)
            if (ImGui::Selectable((translate(kKindTexts[i]) + "##kind" + std::to_string(i)).c_str(), i == face))
                layer_filter = i;
        ImGui::EndCombo();
    }
    for (const KindButton& b : kKindButtons) {
        ImGui::SameLine(0.f, 2.f);
        const bool on = layer_filter == b.kind;
        // A click on the lit button clears the filter, and one on another button replaces it.
        if (layer_icon_button(b.icon, translate(b.tooltip), on).clicked) layer_filter = on ? 0 : b.kind;
    }
}

}  // namespace orvane
