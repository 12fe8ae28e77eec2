#include "panels/panel_menus.h"

#include <imgui.h>

#include "panels/dock_metrics.h"
#include "panels/panel_tab_strip.h"
#include "ui/colours.h"

namespace orvane {

namespace {
constexpr int kMenuColours = 5, kMenuVars = 5;
}  // namespace

bool begin_panel_menu(const char* id) {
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
    ImGui::SetNextWindowSizeConstraints(ImVec2(kPanelMenuMinWidth, 0.f), ImVec2(1e9f, 1e9f));
    if (ImGui::BeginPopup(id)) return true;
    ImGui::PopStyleVar(kMenuVars);
    ImGui::PopStyleColor(kMenuColours);
    return false;
}

void end_panel_menu() {
    ImGui::EndPopup();
    ImGui::PopStyleVar(kMenuVars);
    ImGui::PopStyleColor(kMenuColours);
}

void draw_panel_menu_items(PanelMenuContext&) {
    // The per-tab entry lists are not in place yet: the menu opens empty.
    ImGui::Dummy(ImVec2(kPanelMenuMinWidth - 12.f, 1.f));
}

}  // namespace orvane
