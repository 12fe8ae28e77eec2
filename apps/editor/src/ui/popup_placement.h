#pragma once
// Where a menu or popup opened from a button goes, so that every entry can be reached:
// under the button when it fits in the room below, else above the button when it fits
// there, else on the side with more room, as tall as that room, scrolling the rest. Its
// left edge is the button's, moved left so that the whole width stays on the screen.
#include <imgui.h>

namespace orvane::ui {

struct PopupPlacement {
    ImVec2 pos;
    float max_height = 0.f;  // the most it may take; taller contents scroll
};

// `size` is the popup's full size (as measured in the last frame); the screen and the
// button are in the same coordinates. `gap` lies between the button and the popup.
PopupPlacement place_popup(ImVec2 button_min, ImVec2 button_max, ImVec2 size, ImVec2 screen_min, ImVec2 screen_max,
                           float gap = 0.f);

// For the popup `str_id` of the current ID stack, when it is open: its position and its
// height limit for this frame (from its size in the last frame), at least `min_width` wide.
void place_next_popup(const char* str_id, ImVec2 button_min, ImVec2 button_max, float min_width, float gap = 0.f);

// For the popup `str_id` opened where the pointer was (the toolkit places it under, beside
// or above that point, wherever it fits): when it is open, its height limited to the
// screen's, so that a taller one scrolls instead of running off; at least `min_width` wide.
void limit_next_popup_height(const char* str_id, float min_width);
// For the submenu `label` of the current menu, when it is open: its height limited to the
// screen's (the toolkit puts it beside its entry, up or down wherever it then fits).
void limit_next_submenu_height(const char* label);

}  // namespace orvane::ui
