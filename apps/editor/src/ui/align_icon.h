#pragma once
// The alignment pictures of the align buttons: a guide line and two bar outlines set
// against it, in the unit square of the rectangle, by kind ("left", "hcenter", "right",
// "top", "vcenter", "bottom"; any other kind is drawn as "vcenter").
#include <imgui.h>

#include <string_view>

namespace orvane::ui {

void draw_align_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view kind, ImU32 colour);

}  // namespace orvane::ui
