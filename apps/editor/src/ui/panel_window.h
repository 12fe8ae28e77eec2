#pragma once
// A fixed window of the workspace (bars, toolbox, panel column and strip, flyouts, the
// canvas): placed and sized by the caller, no decoration, never moved or brought to
// the front.
#include <imgui.h>

#include <cstdint>

namespace orvane::ui {

// Begins the window filled with `fill` (0xRRGGBB); End() is the caller's (always, as
// ImGui wants).
void begin_panel(const char* id, float x, float y, float w, float h, uint32_t fill, ImVec2 margins);

}  // namespace orvane::ui
