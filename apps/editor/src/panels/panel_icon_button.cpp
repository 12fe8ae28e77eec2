/*
 * Makes a square icon button from an invisible button and an icon painted over it. The icon is
 * chosen by name: a few are drawn here with the icon pen, around the button's centre, and the rest
 * go to the layer panel's icon drawing. The state decides the ink and whether there is a hover
 * fill, a tooltip and a click.
 */
#include "panels/panel_icon_button.h"

#include <array>
#include <cmath>
#include <numbers>

#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/icon_pen.h"
#include "ui/layer_panel_icon.h"

namespace orvane {

namespace {

constexpr float kStroke = 1.2f, kRadius = 6.f;

ImU32 colour_of(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

}  // namespace

void paint_panel_button_icon(ImDrawList& painter, ImVec2 c, std::string_view icon, ImU32 colour) {
    // Through the icons' pen, whose strokes run through exactly the points given.
    const ui::IconPen pen(painter, c, colour);
    if (icon == "stroke") {
        pen.circle(ImVec2(0.f, 0.f), kRadius, kStroke);
    } else if (icon == "fill") {
        pen.dot(ImVec2(0.f, 0.f), kRadius);
    } else if (icon == "load") {
        // Six of twelve equal arcs, the even ones, each as a straight segment.
        for (int k = 0; k < 12; k += 2) {
            // Each arc spans 30°: k = 2 runs from 60° to 90°, and the odd arcs stay open as gaps.
            const float a0 = 2.f * std::numbers::pi_v<float> * float(k) / 12.f;
            const float a1 = 2.f * std::numbers::pi_v<float> * float(k + 1) / 12.f;
            pen.segment(ImVec2(kRadius * std::cos(a0), kRadius * std::sin(a0)),
                        ImVec2(kRadius * std::cos(a1), kRadius * std::sin(a1)), kStroke);
        }
    } else if (icon == "save") {
        pen.rect_outline(ImVec2(-6.5f, -6.5f), ImVec2(6.5f, 6.5f), 0.f, kStroke);
        pen.dot(ImVec2(0.f, 0.f), 4.f);
    } else if (icon == "work") {
        // An arch from (−6, 4) over (0, −4) to (6, 4), a small square at each foot.
        std::array<ImVec2, 13> arch;
        // Thirteen points 1 px apart; the sine is subtracted because y grows downwards. At i = 3
        // the point is (-3, 4 - 8 × 0.707), about (-3, -1.66).
        for (int i = 0; i <= 12; ++i)
            arch[size_t(i)] = ImVec2(-6.f + float(i), 4.f - 8.f * std::sin(std::numbers::pi_v<float> * float(i) / 12.f));
        pen.polyline(arch, kStroke);
        for (const float x : {-6.f, 6.f}) pen.rect_filled(ImVec2(x - 1.5f, 2.5f), ImVec2(x + 1.5f, 5.5f), 0.f);
    } else {
        // Names not handled above are passed on with a 16-px box around the centre.
        ui::draw_layer_panel_icon(painter, ImVec2(c.x - 8.f, c.y - 8.f), ImVec2(c.x + 8.f, c.y + 8.f), icon, colour);
    }
}

bool panel_icon_button(std::string_view icon, const std::string& tooltip, bool enabled) {
    // Both ends are passed because a string_view need not end in a zero. The icon's name is the
    // id, so two buttons with the same icon need different ids pushed around them.
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    ImGui::InvisibleButton("icon", ImVec2(kPanelIconButton, kPanelIconButton));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 centre((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
    // The invisible button has already taken its place in the layout, so a disabled button keeps
    // the row's spacing; it gets no hover fill or tooltip.
    if (!enabled) {
        paint_panel_button_icon(painter, centre, icon, colour_of(kDisabledIcon));
        return false;
    }
    const bool hovered = ImGui::IsItemHovered();
    // Filled before the icon is painted, or it would cover the icon.
    if (hovered) painter.AddRectFilled(a, b, colour_of(kHoverFill), 3.f);
    paint_panel_button_icon(painter, centre, icon, colour_of(kNormalText));
    if (hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    return ui::item_clicked();
}

}  // namespace orvane
