#pragma once
// The home screen's header house and its grid and list view symbols: unlike the other
// icons they grow and shrink with the rectangle they are given.
#include <imgui.h>

#include <string_view>

namespace orvane::ui {

void draw_home_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, ImU32 colour);
// "grid" draws four squares; any other name the list.
void draw_view_mode_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

}  // namespace orvane::ui
