#pragma once
// The small pictures of the Layers rows ("adjust", "group", "smart", "fx"), drawn in one
// colour into a square. One place, so the shared vector icon painter can take over.
#include <imgui.h>

#include <string_view>

namespace orvane {

void draw_layer_glyph(ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

}  // namespace orvane
