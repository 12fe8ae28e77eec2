/*
 * Puts a fixed set of menu colours on ImGui's style stack, takes it off again, and draws the line
 * between entries. Each push needs its pop once the menu's body is drawn, or the colours carry
 * over to later items. The separator sets its own line colour, so it looks the same outside such a
 * pair.
 */
#include "ui/menu_look.h"

#include <imgui.h>

#include "ui/colours.h"

namespace orvane::ui {

void push_menu_look() {
    ImGui::PushStyleColor(ImGuiCol_Text, rgb_hex(0xE8E8E8));
    // Selectables and menu items use the header colours and buttons the button colours, so both
    // get the same fills.
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, rgb_hex(0x525252));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, rgb_hex(0x525252));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, rgb_hex(0x606060));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, rgb_hex(0x606060));
    ImGui::PushStyleColor(ImGuiCol_Header, rgb_hex(0x464646));
    ImGui::PushStyleColor(ImGuiCol_Separator, rgb_hex(0x484848));
}

// Must equal the number of colours pushed above.
void pop_menu_look() { ImGui::PopStyleColor(7); }

void menu_separator() {
    constexpr float kHeight = 6.f, kLineRow = 3.f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The toolkit's separator spans the menu's width and lays out no height of its own.
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + kLineRow));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.f));
    ImGui::PushStyleColor(ImGuiCol_Separator, rgb_hex(0x484848));
    ImGui::Separator();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    // Back to the top, so only the 6-px Dummy counts for the layout: from y = 100 the line is at
    // 103 and the item ends at 106.
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(ImVec2(0.f, kHeight));
}

}  // namespace orvane::ui
