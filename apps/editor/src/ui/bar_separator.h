#pragma once
// The separator between groups of a bar's row: 6 px of space on each side of a
// vertical 1 px line in the outline grey, as tall as the row's items.
#include <imgui.h>

namespace orvane::ui {

inline constexpr ImU32 kBarOutline = IM_COL32(0x33, 0x33, 0x33, 0xFF);

// Continues the current row with the separator; the next item follows on the same line.
void bar_separator();

}  // namespace orvane::ui
