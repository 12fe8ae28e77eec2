#pragma once
// A square handle of the canvas overlays: filled, its rim stroked along the square's own
// edges (the toolkit's AddRect strokes half a point inside the rectangle given).
#include <imgui.h>

namespace orvane::ui {

void handle_square(ImDrawList& dl, ImVec2 centre, float half, ImU32 fill, ImU32 rim, float rim_width);

}  // namespace orvane::ui
