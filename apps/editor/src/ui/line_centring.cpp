#include "ui/line_centring.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace orvane::ui {

void begin_centred_in_line(float height) {
    // The group keeps the line's top as where the next item on the same line starts.
    ImGui::BeginGroup();
    const float offset = std::max(0.f, std::floor((ImGui::GetFrameHeight() - height) / 2.f));
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + offset);
}

void end_centred_in_line() { ImGui::EndGroup(); }

}  // namespace orvane::ui
