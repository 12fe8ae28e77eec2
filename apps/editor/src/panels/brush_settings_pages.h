#pragma once
// The Brush Settings page of the current section: Brush Tip Shape (also for the
// sections without a page and unknown ids), Shape Dynamics, Scattering, Texture, Dual
// Brush, Color Dynamics, Transfer; each ends with "Fade Steps" while a control fades.
#include <string>
#include <string_view>
#include <vector>

#include "app/tool_state.h"

namespace orvane {

class App;

// Whether any of the seven controls is "Fade".
bool brush_uses_fade(const BrushDynamics& dynamics);
// "Round" then the library's names (the tip box), or "Hard Round" then them (the second tip).
std::vector<std::string> brush_tip_choices(std::string_view first, const std::vector<std::string>& library);

void draw_brush_settings_page(App& app);

}  // namespace orvane
