#pragma once
// The icons of the dock's icon strip: one per panel kind (0 History … 18 Measurement Log,
// in the panel kinds' order) and the collapse toggle's chevrons, centred on a point and
// never scaled. A kind past the list shows an empty square.
#include <imgui.h>

#include <cstdint>

namespace orvane::ui {

void paint_panel_icon(ImDrawList& painter, ImVec2 centre, uint8_t kind, ImU32 colour);
// Two chevrons pointing right while the dock is expanded, left while it is collapsed.
void paint_collapse_chevrons(ImDrawList& painter, ImVec2 centre, bool collapsed, ImU32 colour);

}  // namespace orvane::ui
