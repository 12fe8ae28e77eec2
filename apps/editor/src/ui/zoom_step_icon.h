#pragma once
// The magnifier of the zoom-out and zoom-in buttons: a minus, or a plus.
#include <imgui.h>

namespace orvane::ui {

void draw_zoom_step_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, bool plus, ImU32 colour);

}  // namespace orvane::ui
