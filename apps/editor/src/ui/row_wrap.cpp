/*
 * Measures against screen x positions before an item is submitted, to choose between continuing
 * its row and letting it wrap or shrink.
 */
#include "ui/row_wrap.h"

#include <algorithm>

namespace orvane::ui {

void same_line_within(float width, float right) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    if (ImGui::GetItemRectMax().x + spacing + width <= right) ImGui::SameLine(0.f, spacing);
}

float width_within(float preferred, float right, float least) {
    const float left = right - ImGui::GetCursorScreenPos().x;
    // The outer max comes last, so `least` wins even when the cursor is already past `right` and
    // `left` is negative.
    return std::max(std::min(preferred, left), least);
}

float button_width(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.f * ImGui::GetStyle().FramePadding.x;
}

}  // namespace orvane::ui
