#pragma once
// The Actions panel's small pictures: its seven buttons and the dialog toggle of a step.
#include <imgui.h>

#include <span>
#include <string_view>

namespace orvane::ui {

// The names painted: "new", "record", "delete", "stop", "play", "load", "save".
std::span<const std::string_view> actions_icon_names();

// Paints `name` in `colour` centred on the rectangle min … max, at its fixed size in
// points whatever the rectangle; any other name ("dialog" among them) paints two
// overlapping rectangles.
void draw_actions_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

}  // namespace orvane::ui
