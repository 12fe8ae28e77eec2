#include "ui/menu_look.h"

#include <imgui.h>

#include "ui/colours.h"

namespace orvane::ui {

void push_menu_look() {
    ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(0xE8E8E8));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, rgb_hex(0x525252));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, rgb_hex(0x525252));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, rgb_hex(0x606060));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, rgb_hex(0x606060));
    ImGui::PushStyleColor(ImGuiCol_Header, rgb_hex(0x464646));
    ImGui::PushStyleColor(ImGuiCol_Separator, rgb_hex(0x484848));
}

void pop_menu_look() { ImGui::PopStyleColor(7); }

}  // namespace orvane::ui
