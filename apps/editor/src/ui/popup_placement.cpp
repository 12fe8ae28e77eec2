#include "ui/popup_placement.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

namespace orvane::ui {

PopupPlacement place_popup(ImVec2 button_min, ImVec2 button_max, ImVec2 size, ImVec2 screen_min, ImVec2 screen_max,
                           float gap) {
    PopupPlacement p;
    p.pos.x = std::max(screen_min.x, std::min(button_min.x, screen_max.x - size.x));
    const float below = std::max(screen_max.y - (button_max.y + gap), 0.f);
    const float above = std::max(button_min.y - gap - screen_min.y, 0.f);
    if (size.y <= below || below >= above) {
        p.pos.y = button_max.y + gap;
        p.max_height = below;
    } else {
        p.max_height = above;
        p.pos.y = button_min.y - gap - std::min(size.y, above);
    }
    return p;
}

void place_next_popup(const char* str_id, ImVec2 button_min, ImVec2 button_max, float min_width, float gap) {
    const ImGuiID id = ImGui::GetID(str_id);
    if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) return;
    char name[32];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", id);
    // The full size the contents asked for in the last frame, not the size they were cut to.
    ImVec2 size(min_width, 0.f);
    if (const ImGuiWindow* shown = ImGui::FindWindowByName(name); shown && shown->WasActive) {
        size.x = std::max(min_width, shown->Size.x);
        size.y = shown->ContentSize.y + shown->WindowPadding.y * 2.f;
    }
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const ImVec2 screen_max(screen->Pos.x + screen->Size.x, screen->Pos.y + screen->Size.y);
    const PopupPlacement p = place_popup(button_min, button_max, size, screen->Pos, screen_max, gap);
    ImGui::SetNextWindowPos(p.pos);
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0.f), ImVec2(FLT_MAX, std::max(p.max_height, 1.f)));
}

void limit_next_popup_height(const char* str_id, float min_width) {
    const ImGuiID id = ImGui::GetID(str_id);
    if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) return;
    // The toolkit keeps popups inside the screen less its safe-area padding: under the
    // point, beside it (at any height that fits) or above it. Only one taller than that
    // whole height could run off, so that is its limit.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const float room = ImGui::GetMainViewport()->Size.y - 2.f * g.Style.DisplaySafeAreaPadding.y;
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0.f), ImVec2(FLT_MAX, std::max(room, 1.f)));
}

void limit_next_submenu_height(const char* label) {
    if (!ImGui::IsPopupOpen(ImGui::GetID(label), ImGuiPopupFlags_None)) return;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const float room = ImGui::GetMainViewport()->Size.y - 2.f * g.Style.DisplaySafeAreaPadding.y;
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.f, 0.f), ImVec2(FLT_MAX, std::max(room, 1.f)));
}

}  // namespace orvane::ui
