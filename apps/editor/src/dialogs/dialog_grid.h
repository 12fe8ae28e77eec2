#pragma once
// The dialogs' two-column grid of labelled rows: labels in the first column, their
// controls in the second, 10 px between the columns and 8 px between the rows unless a
// dialog asks for other gaps.
#include <string_view>

namespace orvane {

inline constexpr float kGridColumnGap = 10.f;
inline constexpr float kGridRowGap = 8.f;

// True when the grid is drawn; then `end_dialog_grid` after its rows.
bool begin_dialog_grid(const char* id, float column_gap = kGridColumnGap, float row_gap = kGridRowGap);
void end_dialog_grid();
// Starts a row: `label` (as shown: translated, with its ":"; empty leaves the cell
// blank) centred on a control's height, then the cursor in the second cell.
void dialog_grid_row(std::string_view label);

}  // namespace orvane
