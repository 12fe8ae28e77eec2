#include "panels/paths_tab_buttons.h"

#include <imgui.h>

#include <array>

#include "base/text/text_lookup.h"
#include "panels/dock_metrics.h"
#include "panels/layer_button_bar.h"
#include "panels/panel_icon_button.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

enum class Needs { Nothing, Paths, Selection };

struct PathsButton {
    const char* icon;
    const char* tooltip;
    Needs needs;
    const char* command;
};

// Right to left.
constexpr std::array<PathsButton, 7> kButtons = {{
    {"delete", "Delete current path", Needs::Paths, "path.delete"},
    {"new", "Create new path", Needs::Nothing, "path.new"},
    {"save", "Add a mask", Needs::Paths, "path.mask"},
    {"work", "Make work path from selection", Needs::Selection, "path.from_selection"},
    {"load", "Load path as a selection", Needs::Paths, "path.selection"},
    {"stroke", "Stroke path with brush", Needs::Paths, "path.stroke"},
    {"fill", "Fill path with foreground color", Needs::Paths, "path.fill"},
}};

constexpr float kButtonGap = 4.f;

}  // namespace

std::optional<std::string> draw_paths_tab_buttons(float x0, float x1, bool has_paths, bool has_selection) {
    const ImVec2 top(x0, ImGui::GetCursorScreenPos().y);
    ImGui::GetWindowDrawList()->AddRectFilled(top, ImVec2(x1, top.y + kButtonBarHeight),
                                              ImGui::GetColorU32(ui::rgb_hex(kStripFill)));
    const float y = top.y + (kButtonBarHeight - kPanelIconButton) / 2.f;
    std::optional<std::string> clicked;
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const PathsButton& b = kButtons[i];
        const bool enabled = b.needs == Needs::Nothing || (b.needs == Needs::Paths && has_paths) ||
                             (b.needs == Needs::Selection && has_selection);
        ImGui::SetCursorScreenPos(
            ImVec2(x1 - kButtonBarMargin - kPanelIconButton - float(i) * (kPanelIconButton + kButtonGap), y));
        // A later button's click wins, as the row is drawn.
        if (panel_icon_button(b.icon, translate(b.tooltip), enabled)) clicked = b.command;
        note_control_rect(b.command);
    }
    ImGui::SetCursorScreenPos(ImVec2(x0, top.y + kButtonBarHeight));
    ImGui::Dummy(ImVec2(0.f, 0.f));
    return clicked;
}

}  // namespace orvane
