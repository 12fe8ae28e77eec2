#include "ui/bar_separator.h"

#include <cmath>

namespace orvane::ui {

void bar_separator() {
    ImGui::SameLine(0.f, 6.f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetFrameHeight();
    ImGui::Dummy(ImVec2(1.f, h));
    // A filled column, so that the line covers its pixels whole.
    const float x = std::floor(at.x);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(x, at.y), ImVec2(x + 1.f, at.y + h), kBarOutline);
    ImGui::SameLine(0.f, 6.f);
}

}  // namespace orvane::ui
