/*
 * Lays out command buttons in wrapped rows and queues the id of the one clicked, leaving the
 * enabled state to the caller's function.
 */
#include "panels/color_group_rows.h"

#include <imgui.h>

#include "base/text/text_lookup.h"
#include "ui/row_wrap.h"

namespace orvane {

void draw_command_buttons(std::span<const CommandButton> buttons, const std::function<bool(const CommandButton&)>& enabled,
                          std::vector<std::string>& queue) {
    // Taken before the first button, while the cursor is at the row's start.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CommandButton& b = buttons[i];
        // ImGui builds the button's identity from the part after "###", so it stays the same when
        // the translated label changes.
        const std::string label = translate(b.label) + "###" + b.id;
        if (i > 0) ui::same_line_within(ui::button_width(label.c_str()), right);
        const bool on = enabled(b);
        ImGui::BeginDisabled(!on);
        if (ImGui::Button(label.c_str()) && on) queue.push_back(b.id);
        ImGui::EndDisabled();
    }
}

}  // namespace orvane
