#include "panels/smart_filter_menus.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/edit_session.h"
#include "panels/layer_rows.h"
#include "panels/panel_menus.h"

namespace orvane {

std::vector<SmartFilterMenuEntry> smart_filter_row_menu_entries(std::optional<size_t> filter, bool filter_enabled,
                                                                uint8_t mask_state, bool filters_enabled) {
    std::vector<SmartFilterMenuEntry> out;
    if (filter) {
        const std::string i = std::to_string(*filter);
        out.push_back({translate(filter_enabled ? "Disable Smart Filter" : "Enable Smart Filter"),
                       "layer.smart_filter.toggle." + i});
        out.push_back({translate("Delete Smart Filter"), "layer.smart_filter.delete." + i});
        out.push_back({translate("Edit Smart Filter Blending Options…"), "layer.smart_filter.blending." + i});
        out.push_back({translate("Edit Smart Filter") + "…", "layer.smart_filter.edit." + i});
        return out;
    }
    if (mask_state != 2) {
        out.push_back({translate(mask_state == 1 ? "Disable Filter Mask" : "Enable Filter Mask"),
                       "layer.smart_filter.disable_mask"});
        out.push_back({translate("Delete Filter Mask"), "layer.smart_filter.delete_mask"});
    }
    out.push_back({translate(filters_enabled ? "Disable Smart Filters" : "Enable Smart Filters"),
                   "layer.smart_filter.disable"});
    out.push_back({translate("Clear Smart Filters"), "layer.smart_filter.clear"});
    return out;
}

void draw_smart_filter_row_menu(App& app, EditSession& session, const LayerRow& row, const char* popup_id,
                                const std::vector<SmartFilterMenuEntry>& entries) {
    if (!begin_panel_menu(popup_id)) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(entries[i].first.c_str())) {
            session.active_layer = row.id;
            app.input.pending_commands.push_back(entries[i].second);
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    end_panel_menu();
}

}  // namespace orvane
