/*
 * Queues place, size and style for the next ImGui window, begins it, and takes the style off the
 * stacks again before the caller adds contents.
 */
#include "ui/panel_window.h"

#include <algorithm>

#include "ui/colours.h"

namespace orvane::ui {

namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoFocusOnAppearing;

}  // namespace

void begin_panel(const char* id, float x, float y, float w, float h, uint32_t fill, ImVec2 margins) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(std::max(w, 0.f), std::max(h, 0.f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margins);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    // ImGui enlarges windows to the style's minimum size, which would thicken narrow bars.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.f, 1.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb_hex(fill));
    ImGui::Begin(id, nullptr, kPanelFlags);
    ImGui::PopStyleColor();
    // Popped right after Begin so that child windows and popups do not inherit them; the count
    // must match the pushes above.
    ImGui::PopStyleVar(4);
}

}  // namespace orvane::ui
