#pragma once
// The Layers panel's small icons (layer kinds, locks, the bottom buttons, the kind filter,
// panel menu buttons), by name, in one colour, designed in a 16 × 16 box centred on the
// rectangle and never scaled. An unknown name shows two overlapping colour swatches.
#include <imgui.h>

#include <span>
#include <string_view>

namespace orvane::ui {

void draw_layer_panel_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::string_view name, ImU32 colour);

// Every name the painter has a picture for.
std::span<const std::string_view> layer_panel_icon_names();

// An open polyline of design points through the 16-unit box, standard stroke.
void panel_icon_polyline(ImDrawList& painter, ImVec2 min, ImVec2 max, std::span<const ImVec2> points, ImU32 colour);

}  // namespace orvane::ui
