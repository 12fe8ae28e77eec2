#pragma once
// A 1 px outline that lies wholly outside the rectangle it frames, on whole pixels when
// the rectangle's edges are whole.
#include <imgui.h>

namespace orvane::ui {

// The outline's inner edge lies `gap` px outside min … max (max exclusive).
void outline_outside(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float gap = 0.f);

}  // namespace orvane::ui
