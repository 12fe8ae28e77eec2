#pragma once
// The Navigator's 20 × 20 zoom buttons: the magnifier with a minus or a plus, brighter
// while hovered, with its tooltip.
#include <string>

namespace orvane::ui {

// At the cursor, its toolkit id from `id`; true when clicked (released without a drag) or
// activated from the keyboard.
bool zoom_icon_button(const char* id, bool zoom_in, const std::string& tooltip);

}  // namespace orvane::ui
