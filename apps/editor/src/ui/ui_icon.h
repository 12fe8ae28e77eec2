#pragma once
// The interface's general icons (toolbox grip and colour buttons, quick mask, screen
// mode, home, "more", help, search, workspace), by name, in one colour, drawn around the
// rectangle's centre and never scaled. An unknown name shows the house.
#include <imgui.h>

#include <span>
#include <string_view>

namespace orvane::ui {

void draw_ui_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

// Every name the painter has a picture for (the house is the one for all others).
std::span<const std::string_view> ui_icon_names();

}  // namespace orvane::ui
