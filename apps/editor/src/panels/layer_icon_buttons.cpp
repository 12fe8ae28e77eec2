/*
 * Builds the panel's icon buttons from one helper, icon_button, to which the public variants pass
 * their fills and icon colours. The helper places an invisible button, reads its state and paints
 * the face over the rectangle of that last item.
 */
#include "panels/layer_icon_buttons.h"

#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/layer_panel_icon.h"

namespace orvane {

namespace {

ImU32 colour(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

// `fill` 0: nothing behind the icon.
IconButtonResponse icon_button(std::string_view icon, const std::string& tooltip, uint32_t fill_when_idle,
                               uint32_t fill_when_hovered, uint32_t icon_rgb) {
    // The icon name is the ID, passed with its end because a string_view need not be
    // null-terminated. Two buttons with the same icon therefore need different ID scopes.
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    ImGui::InvisibleButton("icon", ImVec2(kLayerIconButton, kLayerIconButton));
    ImGui::PopID();
    IconButtonResponse r{ui::item_clicked(), ImGui::IsItemHovered()};
    const uint32_t fill = r.hovered ? fill_when_hovered : fill_when_idle;
    // A fill of 0 means none and must skip the colour conversion, which would treat it as black.
    paint_layer_button_face(icon, fill ? colour(fill) : 0, colour(icon_rgb));
    // The "%s" keeps a percent sign in a translation from being read as a format.
    if (r.hovered) ImGui::SetTooltip("%s", tooltip.c_str());
    return r;
}

}  // namespace

// Must follow its button directly, since the square comes from the last item drawn.
void paint_layer_button_face(std::string_view icon, ImU32 fill, ImU32 icon_colour) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (fill) dl->AddRectFilled(a, b, fill, 3.f);
    ui::draw_layer_panel_icon(*dl, a, b, icon, icon_colour);
}

IconButtonResponse layer_bar_button(std::string_view icon, const std::string& tooltip) {
    return icon_button(icon, tooltip, 0, kHoverFill, kNormalText);
}

IconButtonResponse layer_bar_button_enabled(std::string_view icon, const std::string& tooltip, bool enabled) {
    return icon_button(icon, tooltip, 0, enabled ? kHoverFill : 0, enabled ? kNormalText : kDimmedText);
}

IconButtonResponse layer_icon_button(std::string_view icon, const std::string& tooltip, bool selected) {
    if (selected) return icon_button(icon, tooltip, kSelectedFill, kSelectedFill, kEmphasisText);
    return icon_button(icon, tooltip, 0, kHoverFill, kNormalText);
}

}  // namespace orvane
