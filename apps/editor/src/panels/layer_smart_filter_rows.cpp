#include "panels/layer_smart_filter_rows.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/edit_session.h"
#include "panels/dock_metrics.h"
#include "panels/layer_sub_row.h"
#include "panels/smart_filter_menus.h"
#include "ui/colours.h"

namespace orvane {

namespace {

ImU32 col(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

// Two sliders' lines with their knobs, centred 16 px from the row's right end.
void paint_blending_glyph(float right, float cy) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float c = right - 16.f;
    for (const float dy : {-2.5f, 2.5f}) dl->AddLine(ImVec2(c - 5.f, cy + dy), ImVec2(c + 5.f, cy + dy), col(kDimmedText), 1.f);
    dl->AddCircleFilled(ImVec2(c + 2.f, cy - 2.5f), 1.6f, col(kNormalText), 8);
    dl->AddCircleFilled(ImVec2(c - 2.f, cy + 2.5f), 1.6f, col(kNormalText), 8);
}

}  // namespace

void draw_smart_filter_rows(App& app, EditSession& session, const LayerRow& row) {
    if (!row.smart_filters) return;
    const SmartFilterRows& sf = *row.smart_filters;
    const float indent = kDepthIndent * float(row.depth);
    std::optional<std::string> command;
    // One menu for the section, filled by the sub-row right-clicked last.
    std::vector<SmartFilterMenuEntry>& menu_entries = app.layers_panel.filter_menu;
    const ImGuiID menu_id = ImGui::GetID("smart filter menu");
    const SubRowResponse header = draw_layer_sub_row("smart filters", 50.f + indent, translate("Smart Filters"),
                                                     sf.filters_enabled, sf.filters_enabled);
    if (header.eye_clicked) command = "layer.smart_filter.disable";
    if (header.right_clicked) {
        menu_entries = smart_filter_row_menu_entries(std::nullopt, false, sf.filter_mask, sf.filters_enabled);
        ImGui::OpenPopup(menu_id);
    }
    for (size_t i = 0; i < sf.filters.size(); ++i) {
        const SmartFilterRow& f = sf.filters[i];
        ImGui::PushID(int(i));
        const SubRowResponse r = draw_layer_sub_row("filter", 62.f + indent, f.name, sf.filters_enabled, f.enabled);
        paint_blending_glyph(r.right, r.cy);
        const std::string index = std::to_string(f.index);
        if (r.right_clicked) {
            menu_entries = smart_filter_row_menu_entries(f.index, f.enabled, sf.filter_mask, sf.filters_enabled);
            ImGui::OpenPopup(menu_id);
        }
        if (r.eye_clicked) {
            command = "layer.smart_filter.toggle." + index;
        } else if (r.double_clicked) {
            const bool on_glyph = r.pointer.x >= r.right - 25.f && r.pointer.x <= r.right - 7.f;
            command = (on_glyph ? "layer.smart_filter.blending." : "layer.smart_filter.edit.") + index;
        }
        ImGui::PopID();
    }
    draw_smart_filter_row_menu(app, session, row, "smart filter menu", menu_entries);
    if (!command) return;
    session.active_layer = row.id;
    app.input.pending_commands.push_back(std::move(*command));
}

}  // namespace orvane
