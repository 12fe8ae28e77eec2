#pragma once
// The contextual task bar's small pictures by name, about 12 points across, centred on
// the rectangle, in one colour; "modify" is the brush tool's icon, and any other name
// (such as "more") three dots.
#include <imgui.h>

#include <string_view>

namespace orvane::ui {

void draw_task_bar_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

}  // namespace orvane::ui
