#include "panels/color_group_rows.h"

#include <imgui.h>

#include "base/text/text_lookup.h"

namespace orvane {

void draw_command_buttons(std::span<const CommandButton> buttons, const std::function<bool(const CommandButton&)>& enabled,
                          std::vector<std::string>& queue) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const ImGuiStyle& style = ImGui::GetStyle();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CommandButton& b = buttons[i];
        const std::string label = translate(b.label) + "###" + b.id;
        if (i > 0) {
            ImGui::SameLine();
            const float w = ImGui::CalcTextSize(translate(b.label).c_str()).x + style.FramePadding.x * 2.f;
            if (ImGui::GetCursorScreenPos().x + w > right) ImGui::NewLine();
        }
        const bool on = enabled(b);
        ImGui::BeginDisabled(!on);
        if (ImGui::Button(label.c_str()) && on) queue.push_back(b.id);
        ImGui::EndDisabled();
    }
}

}  // namespace orvane
