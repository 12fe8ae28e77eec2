#pragma once
// A rectangle that follows a press and drag: the pointer as fractions of the rectangle.
#include <imgui.h>

#include <optional>

namespace orvane::ui {

// An invisible item over `min` … `max` under `id`; while it is pressed or dragged and the
// pointer is known, the pointer relative to the rectangle as 0 … 1 in each direction
// (clamped); otherwise none. The cursor is left where it was.
std::optional<ImVec2> drag_rect_position(const char* id, ImVec2 min, ImVec2 max);

}  // namespace orvane::ui
