#pragma once
// The Layers panel's 20 × 20 icon buttons: the bar's plain and enabled-or-not buttons,
// and the toggles of the kind filter and the lock row. Each paints its icon centred,
// a 3-px rounded fill behind it, and its (translated) tooltip on hover.
#include <imgui.h>

#include <string>
#include <string_view>

namespace orvane {

inline constexpr float kLayerIconButton = 20.f;

struct IconButtonResponse {
    bool clicked = false;  // a release without a drag
    bool hovered = false;
};

// Hover fill #292929, icon #B8B8B8.
IconButtonResponse layer_bar_button(std::string_view icon, const std::string& tooltip);
// Disabled: no fill and a grey icon; its clicks are still reported (the caller checks).
IconButtonResponse layer_bar_button_enabled(std::string_view icon, const std::string& tooltip, bool enabled);
// Selected: #3D3D3D always and a light icon.
IconButtonResponse layer_icon_button(std::string_view icon, const std::string& tooltip, bool selected);

// The icon and hover fill over the square of the last item (the menu buttons' face).
void paint_layer_button_face(std::string_view icon, ImU32 fill, ImU32 icon_colour);

}  // namespace orvane
