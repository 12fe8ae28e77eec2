/*
 * Draws a panel menu as an ImGui popup and reports the chosen command instead of running it. A
 * begin_panel_menu() overload prepares the popup's size or place, pushes the styling and begins
 * the window; draw_panel_menu_items() then fills it from the menu table, and end_panel_menu() ends
 * it and undoes the styling. The chosen id travels back through PanelMenuContext::command.
 */
#include "panels/panel_menus.h"

#include <imgui.h>

#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "commands/catalogue.h"
#include "layers/layer_tree_commands.h"
#include "panels/dock_metrics.h"
#include "panels/panel_menu_table.h"
#include "panels/panel_tab_strip.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/menu_look.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {
// The numbers of pushes in begin_styled_panel_menu(). Both places that pop use them, so a style
// added there needs its count raised here, or ImGui's style stacks go out of balance.
constexpr int kMenuColours = 5, kMenuVars = 5;
}  // namespace

namespace {
// The pushes come before BeginPopup() because the window takes its padding, border and rounding as
// it begins. On true they stay in force until end_panel_menu(); on false they are popped at once,
// as the caller must then not call it.
bool begin_styled_panel_menu(const char* id) {
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ui::rgb_hex(0x282828));
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(0x4C4C4C));
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(0xE8E8E8));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ui::rgb_hex(0x525252));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ui::rgb_hex(0x606060));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 6.f);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6.f, 6.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.f, 4.f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.f, 0.f));
    if (ImGui::BeginPopup(id)) return true;
    ImGui::PopStyleVar(kMenuVars);
    ImGui::PopStyleColor(kMenuColours);
    return false;
}
}  // namespace

bool begin_panel_menu(const char* id) {
    ui::limit_next_popup_height(id, kPanelMenuMinWidth);
    return begin_styled_panel_menu(id);
}

bool begin_panel_menu(const char* id, ImVec2 button_min, ImVec2 button_max) {
    ui::place_next_popup(id, button_min, button_max, kPanelMenuMinWidth);
    return begin_styled_panel_menu(id);
}

void end_panel_menu() {
    ImGui::EndPopup();
    ImGui::PopStyleVar(kMenuVars);
    ImGui::PopStyleColor(kMenuColours);
}

void panel_menu_separator() { ui::menu_separator(); }

// Asks the catalogue first. "layer.edit_adjustment" needs its own test ahead of the final lookup,
// because kPanelMenuCommands holds it and would enable it for any layer. That test fails without a
// view, a CoreDocumentSession, a target layer or an adjustment on that layer.
bool panel_menu_entry_enabled(const App& app, std::string_view command) {
    const std::string id(command);
    if (command_is_listed(id)) return is_command_enabled(app, id, command_is_available(id));
    if (id == "layer.edit_adjustment") {
        const DocView* view = app.active_view();
        auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
        if (!core) return false;
        const Result<LayerId> target = active_target_layer_id(core->session());
        const Layer* layer = target ? core->session().document.find_layer(*target) : nullptr;
        return layer && layer->adjustment.has_value();
    }
    return is_panel_menu_command(id);
}

void draw_panel_menu_items(PanelMenuContext& menu) {
    const std::vector<PanelMenuEntry> entries = panel_menu_items(menu.tab_id);
    for (size_t i = 0; i < entries.size(); ++i) {
        const PanelMenuEntry& e = entries[i];
        if (e.label == "-") {
            panel_menu_separator();
            continue;
        }
        const bool enabled = e.command && panel_menu_entry_enabled(menu.app, *e.command);
        // The index keeps the ImGui ids distinct even if two labels translate to the same text.
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(translate(e.label).c_str(), nullptr, false, enabled) && e.command) {
            menu.command = std::string(*e.command);
            ImGui::CloseCurrentPopup();
        }
        // Named by the English label, so the name does not vary with the language; separators get
        // none.
        note_control_rect("panel_menu." + std::string(e.label));
        ImGui::PopID();
    }
    // The menu's visible frame: an entry outside it is reached by scrolling.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    note_control_rect("panel_menu", {at.x, at.y, at.x + size.x, at.y + size.y});
}

}  // namespace orvane
