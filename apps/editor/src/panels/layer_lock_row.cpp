/*
 * Draws the lock toggles from the active layer's properties and queues a command for a clicked
 * one. The flag number ties it all together: it picks the button's icon, the property read through
 * layer_lock_flag and the number in the command. The rectangle around the buttons is left in
 * app.layers_panel.lock_row.
 */
#include "panels/layer_lock_row.h"

#include <imgui.h>

#include <array>
#include <string>

#include "app/app.h"
#include "app/layer_property_edits.h"
#include "base/text/text_lookup.h"
#include "model/layer.h"
#include "panels/dock_metrics.h"
#include "panels/layer_icon_buttons.h"
#include "ui/colours.h"

namespace orvane {

namespace {

struct LockButton {
    const char* icon;
    const char* tooltip;
};
// The order must match the numbering of layer_lock_flag, or a button would show and switch another
// lock.
constexpr std::array<LockButton, kLayerLockFlags> kLocks = {{{"lock_trans", "Lock transparent pixels"},
                                                             {"lock_pixels", "Lock image pixels"},
                                                             {"lock_pos", "Lock position"},
                                                             {"lock_all", "Lock all"}}};

}  // namespace

void draw_layer_lock_row(App& app, const Layer* layer) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kDimmedText));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted((translate("Lock") + ":").c_str());
    ImGui::PopStyleColor();
    // Pushed before the loop's first SameLine, so the 4-px gap also applies between the label and
    // the first button.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.f, ImGui::GetStyle().ItemSpacing.y));
    for (uint8_t i = 0; i < kLayerLockFlags; ++i) {
        ImGui::SameLine();
        const bool shown = layer && layer->props.*layer_lock_flag(i);
        const bool clicked = layer_icon_button(kLocks[i].icon, translate(kLocks[i].tooltip), shown).clicked;
        RowRect& span = app.layers_panel.lock_row;
        // The first button sets the left and top edges and each one moves the right and bottom, so
        // after the loop the span covers the row of buttons.
        if (i == 0) span = {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, 0.f, 0.f, {}};
        span.x1 = ImGui::GetItemRectMax().x;
        span.y1 = ImGui::GetItemRectMax().y;
        if (clicked && layer)
            app.input.pending_commands.push_back("layers.targets.lock." + std::to_string(i) + "." +
                                                 (shown ? "1" : "0"));
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
