#pragma once
// Rows that keep within a column: the next item continues the row only where it still
// ends inside the column, else it begins the next line; or it gives up width to fit.
#include <imgui.h>

namespace orvane::ui {

// Before an item `width` wide: continues the row after the last item (toolkit spacing)
// when the item then ends by the screen x `right`; otherwise leaves it on a new line.
void same_line_within(float width, float right);

// The width of an item that would be `preferred` wide, starting at the cursor: all of it
// when it then ends by the screen x `right`, else what is left up to there (at least
// `least`), so that what follows it in the row stays inside too.
float width_within(float preferred, float right, float least = 1.f);

// A plain button's width for its label (the text before any "##").
float button_width(const char* label);

}  // namespace orvane::ui
