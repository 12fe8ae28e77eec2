/*
 * Lays an invisible button over the rectangle and, while it is held, turns the mouse position into
 * clamped fractions of it.
 */
#include "ui/drag_rect_position.h"

#include <algorithm>

namespace orvane::ui {

std::optional<ImVec2> drag_rect_position(const char* id, ImVec2 min, ImVec2 max) {
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(min);
    // At least 1 a side, so an empty or inverted rectangle neither divides by zero nor gives the
    // button no size.
    const ImVec2 size(std::max(1.f, max.x - min.x), std::max(1.f, max.y - min.y));
    ImGui::InvisibleButton(id, size);
    const bool held = ImGui::IsItemActive();
    ImGui::SetCursorScreenPos(cursor);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!held || !ImGui::IsMousePosValid(&mouse)) return std::nullopt;
    return ImVec2(std::clamp((mouse.x - min.x) / size.x, 0.f, 1.f), std::clamp((mouse.y - min.y) / size.y, 0.f, 1.f));
}

}  // namespace orvane::ui
