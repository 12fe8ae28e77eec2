/*
 * Builds and draws popup menus whose entries are command ids. The filter-row menu draws a list of
 * entries handed to it, in the form smart_filter_row_menu_entries makes, while the smart object
 * menu derives its entries from the row itself. Both end in choose, which sets the active layer
 * and then queues the command. The queued ids name a filter at most, not a layer, so that pairing
 * must be kept.
 */
#include "panels/smart_filter_menus.h"

#include <imgui.h>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "model/edit_session.h"
#include "panels/layer_rows.h"
#include "panels/dock_metrics.h"
#include "panels/panel_menus.h"
#include "ui/colours.h"
#include "ui/popup_placement.h"

namespace orvane {

std::vector<SmartFilterMenuEntry> smart_filter_row_menu_entries(std::optional<size_t> filter, bool filter_enabled,
                                                                uint8_t mask_state, bool filters_enabled) {
    std::vector<SmartFilterMenuEntry> out;
    // A filter index makes this a filter's own menu and returns early, so mask_state and
    // filters_enabled count only for the header. Filter 2, when enabled, gives "Disable Smart
    // Filter" with "layer.smart_filter.toggle.2".
    if (filter) {
        const std::string i = std::to_string(*filter);
        out.push_back({translate(filter_enabled ? "Disable Smart Filter" : "Enable Smart Filter"),
                       "layer.smart_filter.toggle." + i});
        out.push_back({translate("Delete Smart Filter"), "layer.smart_filter.delete." + i});
        out.push_back({translate("Edit Smart Filter Blending Options…"), "layer.smart_filter.blending." + i});
        // The ellipsis is added after translation, so this entry shares its translation key with
        // the "Edit Smart Filter" submenu below.
        out.push_back({translate("Edit Smart Filter") + "…", "layer.smart_filter.edit." + i});
        return out;
    }
    // The label follows the state, but the command is the same in both directions; the "disable"
    // id also serves for enabling. The filters switch below works the same way.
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

namespace {

// Sets the active layer at once, while the command waits in the queue; the row's id is recorded
// nowhere else for it.
void choose(App& app, EditSession& session, const LayerRow& row, std::string command) {
    session.active_layer = row.id;
    app.input.pending_commands.push_back(std::move(command));
    ImGui::CloseCurrentPopup();
}

}  // namespace

void draw_smart_object_menu(App& app, EditSession& session, const LayerRow& row, const char* popup_id) {
    // When the popup is not open, nothing has begun, so end_panel_menu must not be called.
    if (!begin_panel_menu(popup_id)) return;
    static const std::pair<const char*, const char*> kContents[] = {
        {"Edit Contents", "layer.smart.edit_contents"}, {"Replace Contents…", "layer.smart.replace"},
        {"Export Contents…", "layer.smart.export"},     {"Convert to Layers", "layer.smart.to_layers"},
        {"Rasterize Layer", "layer.smart.rasterize"}};
    // An empty list for rows without filter data, so that the reference below can bind without a
    // copy and the rest needs no null test.
    const std::vector<SmartFilterRow> none;
    const std::vector<SmartFilterRow>& filters = row.smart_filters ? row.smart_filters->filters : none;
    if (!filters.empty()) {
        ImGui::TextColored(ui::rgb_hex(kDimmedText), "%s", translate("Smart Filters").c_str());
        for (size_t i = 0; i < filters.size(); ++i) {
            // Two filters may carry the same label; the pushed position keeps their ImGui ids
            // distinct.
            ImGui::PushID(int(i));
            // Names are shown as the rows hold them (already translated).
            if (ImGui::MenuItem(filters[i].label.c_str(), nullptr, filters[i].enabled))
                choose(app, session, row, "layer.smart_filter.toggle." + std::to_string(filters[i].index));
            ImGui::PopID();
        }
        // Edit's entries end in "…" (each opens the filter's dialog), Delete's do not.
        const struct {
            const char* label;
            const char* prefix;
            const char* suffix;
        } submenus[] = {{"Edit Smart Filter", "layer.smart_filter.edit.", "…"},
                        {"Delete Smart Filter", "layer.smart_filter.delete.", ""}};
        for (const auto& [label, prefix, suffix] : submenus) {
            // Applies to the next submenu, so it has to precede BeginMenu and be given the same
            // translated label.
            ui::limit_next_submenu_height(translate(label).c_str());
            // A closed submenu returns false and must be skipped without EndMenu.
            if (!ImGui::BeginMenu(translate(label).c_str())) continue;
            for (size_t i = 0; i < filters.size(); ++i) {
                ImGui::PushID(int(i));
                if (ImGui::MenuItem((filters[i].label + suffix).c_str()))
                    choose(app, session, row, std::string(prefix) + std::to_string(filters[i].index));
                ImGui::PopID();
            }
            ImGui::EndMenu();
        }
        // Dereferencing smart_filters relies on the non-empty test above, which can hold only when
        // it is set.
        const bool on = row.smart_filters->filters_enabled;
        if (ImGui::MenuItem(translate(on ? "Disable Smart Filters" : "Enable Smart Filters").c_str()))
            choose(app, session, row, "layer.smart_filter.disable");
        panel_menu_separator();
    }
    // These entries stand outside the filter block, so a smart object without filters still gets
    // them.
    for (const auto& [label, command] : kContents)
        if (ImGui::MenuItem(translate(label).c_str())) choose(app, session, row, command);
    end_panel_menu();
}

void draw_smart_filter_row_menu(App& app, EditSession& session, const LayerRow& row, const char* popup_id,
                                const std::vector<SmartFilterMenuEntry>& entries) {
    if (!begin_panel_menu(popup_id)) return;
    // Entries are identified by position, so equal labels do not clash.
    for (size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(entries[i].first.c_str())) choose(app, session, row, entries[i].second);
        ImGui::PopID();
    }
    end_panel_menu();
}

}  // namespace orvane
