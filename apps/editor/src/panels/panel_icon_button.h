#pragma once
// The 20 × 20 icon buttons of the Channels and Paths tabs: the icon centred, a hover fill
// and the tooltip while enabled; grey, silent and unclickable while not.
#include <imgui.h>

#include <string>
#include <string_view>

namespace orvane {

inline constexpr float kPanelIconButton = 20.f;

// Paints the named icon centred on `centre`: "stroke", "fill", "load", "save" and "work"
// are these tabs' own; any other name is the Layers panel's icon of that name.
void paint_panel_button_icon(ImDrawList& painter, ImVec2 centre, std::string_view icon, ImU32 colour);

// The button at the cursor; true when it was clicked while enabled.
bool panel_icon_button(std::string_view icon, const std::string& tooltip, bool enabled);

}  // namespace orvane
