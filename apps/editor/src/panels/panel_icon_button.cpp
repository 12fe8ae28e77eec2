#include "panels/panel_icon_button.h"

#include <array>
#include <cmath>
#include <numbers>

#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/layer_panel_icon.h"

namespace orvane {

namespace {

constexpr float kStroke = 1.2f, kRadius = 6.f;
constexpr int kCircleSegments = 32;

ImU32 colour_of(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

}  // namespace

void paint_panel_button_icon(ImDrawList& painter, ImVec2 c, std::string_view icon, ImU32 colour) {
    if (icon == "stroke") {
        painter.AddCircle(c, kRadius, colour, kCircleSegments, kStroke);
    } else if (icon == "fill") {
        painter.AddCircleFilled(c, kRadius, colour, kCircleSegments);
    } else if (icon == "load") {
        // Six of twelve equal arcs, the even ones, each as a straight segment.
        for (int k = 0; k < 12; k += 2) {
            const float a0 = 2.f * std::numbers::pi_v<float> * float(k) / 12.f;
            const float a1 = 2.f * std::numbers::pi_v<float> * float(k + 1) / 12.f;
            painter.AddLine(ImVec2(c.x + kRadius * std::cos(a0), c.y + kRadius * std::sin(a0)),
                            ImVec2(c.x + kRadius * std::cos(a1), c.y + kRadius * std::sin(a1)), colour, kStroke);
        }
    } else if (icon == "save") {
        painter.AddRect(ImVec2(c.x - 6.5f, c.y - 6.5f), ImVec2(c.x + 6.5f, c.y + 6.5f), colour, 0.f, 0, kStroke);
        painter.AddCircleFilled(c, 4.f, colour, kCircleSegments);
    } else if (icon == "work") {
        // An arch from (−6, 4) over (0, −4) to (6, 4), a small square at each foot.
        std::array<ImVec2, 13> arch;
        for (int i = 0; i <= 12; ++i)
            arch[size_t(i)] = ImVec2(c.x - 6.f + float(i),
                                     c.y + 4.f - 8.f * std::sin(std::numbers::pi_v<float> * float(i) / 12.f));
        painter.AddPolyline(arch.data(), int(arch.size()), colour, 0, kStroke);
        for (const float x : {c.x - 6.f, c.x + 6.f})
            painter.AddRectFilled(ImVec2(x - 1.5f, c.y + 2.5f), ImVec2(x + 1.5f, c.y + 5.5f), colour);
    } else {
        ui::draw_layer_panel_icon(painter, ImVec2(c.x - 8.f, c.y - 8.f), ImVec2(c.x + 8.f, c.y + 8.f), icon, colour);
    }
}

bool panel_icon_button(std::string_view icon, const std::string& tooltip, bool enabled) {
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    ImGui::InvisibleButton("icon", ImVec2(kPanelIconButton, kPanelIconButton));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 centre((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
    if (!enabled) {
        paint_panel_button_icon(painter, centre, icon, colour_of(kDisabledIcon));
        return false;
    }
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) painter.AddRectFilled(a, b, colour_of(kHoverFill), 3.f);
    paint_panel_button_icon(painter, centre, icon, colour_of(kNormalText));
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    return ui::item_clicked();
}

}  // namespace orvane
