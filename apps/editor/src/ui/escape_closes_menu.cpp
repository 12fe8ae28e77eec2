#include "ui/escape_closes_menu.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace orvane::ui {

bool close_menu_on_escape() {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g || g->OpenPopupStack.Size == 0 || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return false;
    // The menu with all its open submenus: a submenu closed alone opens again at once
    // under a pointer resting on its item. A modal popup answers Escape itself.
    int first = g->OpenPopupStack.Size;
    while (first > 0) {
        const ImGuiWindow* w = g->OpenPopupStack[first - 1].Window;
        if (!w || (w->Flags & ImGuiWindowFlags_Modal) != 0) break;
        --first;
    }
    if (first == g->OpenPopupStack.Size) return false;
    ImGui::ClosePopupToLevel(first, true);
    return true;
}

}  // namespace orvane::ui
