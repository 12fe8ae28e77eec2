/*
 * Fills a strip across the given width, places the icon buttons on it by absolute position and
 * hands back the command of a clicked one. Running that command is left to the caller.
 */
#include "panels/panel_button_row.h"

#include <imgui.h>

#include "panels/dock_metrics.h"
#include "panels/layer_button_bar.h"
#include "panels/panel_icon_button.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

std::optional<std::string> draw_panel_button_row(float x0, float x1, std::span<const PanelRowButton> buttons,
                                                 float gap) {
    const ImVec2 top(x0, ImGui::GetCursorScreenPos().y);
    ImGui::GetWindowDrawList()->AddRectFilled(top, ImVec2(x1, top.y + kButtonBarHeight),
                                              ImGui::GetColorU32(ui::rgb_hex(kStripFill)));
    const float y = top.y + (kButtonBarHeight - kPanelIconButton) / 2.f;
    std::optional<std::string> clicked;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PanelRowButton& b = buttons[i];
        // Button 0 ends one margin short of x1, and each further one sits a button width plus the
        // gap to its left.
        ImGui::SetCursorScreenPos(
            ImVec2(x1 - kButtonBarMargin - kPanelIconButton - float(i) * (kPanelIconButton + gap), y));
        // A disabled button reports no click, so its command cannot be returned.
        if (panel_icon_button(b.icon, b.tooltip, b.enabled)) clicked = b.command;
        note_control_rect(b.control);
    }
    // The buttons left the cursor beside the last of them; this moves it below the strip, and the
    // empty item makes the window count the strip's full height.
    ImGui::SetCursorScreenPos(ImVec2(x0, top.y + kButtonBarHeight));
    ImGui::Dummy(ImVec2(0.f, 0.f));
    return clicked;
}

}  // namespace orvane
