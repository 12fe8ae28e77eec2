#include "ui/zoom_icon_button.h"

#include <imgui.h>

#include "ui/colours.h"
#include "ui/icon_colours.h"
#include "ui/zoom_step_icon.h"

namespace orvane::ui {

namespace {
constexpr float kSide = 20.f;
}

bool zoom_icon_button(const char* id, bool zoom_in, const std::string& tooltip) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool pressed = ImGui::InvisibleButton(id, ImVec2(kSide, kSide));
    const bool hovered = ImGui::IsItemHovered();
    draw_zoom_step_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + kSide, at.y + kSide), zoom_in,
                        hovered ? kIconActive : kIconIdle);
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    // The toolkit's press also fires on a release after a drag; a keyboard activation
    // comes without a mouse release.
    return item_clicked() || (pressed && !ImGui::IsMouseReleased(ImGuiMouseButton_Left));
}

}  // namespace orvane::ui
